// The spin button drawn and pressed in Qt; its halves and its repeat are the
// behaviour's (editor/spin_button.h).
#pragma once

#include <QWidget>
#include <memory>

#include "editor/spin_button.h"

namespace qtui {

class SpinEdit;

class SpinButton : public QWidget {
    Q_OBJECT

  public:
    using Half = editor::SpinHalf;

    explicit SpinButton(QWidget* parent = nullptr);

    Half halfAt(QPoint point) const;
    Half pressedHalf() const { return repeat_.pressed(); }

  signals:
    void stepped(int delta);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // The numeric field passes its test seam on; nothing else replaces the clock.
    friend class SpinEdit;

    // Seam: the clock of the repeat (a QTimer by default).
    void setRepeatTimer(std::unique_ptr<editor::RepeatTimer> timer);

    void release();
    void drawArrow(QPainter& painter, Half half) const;

    editor::SpinRepeat repeat_;
};

}  // namespace qtui
