// A title bar the program draws itself, where the window system draws none and
// the toolkit's own would offer a maximise and a minimise button to a window of
// fixed size (a Wayland compositor such as weston): the program's icon, the
// caption and a close button, over the window it holds.
#pragma once

#include <QWidget>

namespace qtui {

class TitledFrame final : public QWidget {
    Q_OBJECT

  public:
    // Takes `content`, a window of fixed size, in under the bar; gives it back
    // as a window of its own when destroyed.
    explicit TitledFrame(QWidget& content);
    ~TitledFrame() override;
    TitledFrame(const TitledFrame&) = delete;
    TitledFrame& operator=(const TitledFrame&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget& content_;
};

// Whether the toolkit would draw the title bars itself: on Wayland, which has
// no title bars of the window system's own to ask for.
bool toolkitDrawsTitleBars();

}  // namespace qtui
