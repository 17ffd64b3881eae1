// Keeps a window of fixed size out of the maximised and full-screen states. A
// window manager may put it there although its size hints forbid it (the one
// of XWayland under weston does), which would stretch the window's client area
// past its laid-out controls. On Wayland the window takes the size it is given
// for that moment, as the protocol demands, and its own size again after.
#pragma once

#include <QObject>

class QWidget;

namespace qtui {

class FixedSizeWindow final : public QObject {
    Q_OBJECT

  public:
    // Watches `window`, and is owned by it.
    explicit FixedSizeWindow(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qtui
