// The spin button: one button split along its diagonal from the lower left to
// the upper right corner; the upper left half steps up, the lower right down.
// Steps on press; held, it repeats after 400 ms and then every 100 ms.
#pragma once

#include <QWidget>
#include <memory>

#include "controls/repeat_timer.h"

namespace controls {

class SpinEdit;

class SpinButton : public QWidget {
    Q_OBJECT

  public:
    enum class Half { None, Up, Down };

    explicit SpinButton(QWidget* parent = nullptr);

    Half halfAt(QPoint point) const;
    Half pressedHalf() const { return pressed_; }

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
    void setRepeatTimer(std::unique_ptr<RepeatTimer> timer);

    void repeat(std::chrono::milliseconds delay);
    void release();
    void drawArrow(QPainter& painter, Half half) const;

    Half pressed_ = Half::None;
    std::unique_ptr<RepeatTimer> timer_;
};

}  // namespace controls
