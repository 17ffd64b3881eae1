// The spin button: one button split along its diagonal from the lower left to
// the upper right corner; the upper left half steps up, the lower right down.
#pragma once

#include <QWidget>

namespace editor {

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

  private:
    Half pressed_ = Half::None;
};

}  // namespace editor
