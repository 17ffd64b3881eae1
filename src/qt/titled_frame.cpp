/*
 * Wraps a content widget in a frameless window with a drawn title bar, for platforms where
 * toolkitDrawsTitleBars is true. The constructor reparents the content below a bar whose height
 * comes from the content's bold font, and fixes the frame's size to hold both. The destructor
 * hands the content back as a top-level window. Closing always runs through the content:
 * closeEvent asks the content to close, and the content hiding itself closes the frame through the
 * event filter.
 */
#include "qt/titled_frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "qt/fixed_size_window.h"

namespace qtui {

namespace {

// Icon and caption; a press moves the window, as a title bar does. A double
// click does nothing: there is no larger size to switch to.
class TitleBar final : public QWidget {
  public:
    TitleBar(QWidget* frame, const QWidget& content) : QWidget(frame), content_(content) {
        setObjectName(QStringLiteral("TitleBar"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Highlight);
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("TitleBarClose"));
        close_->setAccessibleName(QStringLiteral("Close"));
        close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setAutoRaise(false);
        connect(close_, &QToolButton::clicked, frame, &QWidget::close);
    }

    void place(int width, int height) {
        setGeometry(0, 0, width, height);
        // The close button is a square inset 2 pixels in the bar. With a 22-pixel bar it is 18
        // pixels wide at x = width − 20, and its icon is 14.
        const int side = height - 4;
        close_->setGeometry(width - side - 2, 2, side, side);
        close_->setIconSize(QSize(side - 4, side - 4));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int side = height() - 4;
        const QIcon icon = QGuiApplication::windowIcon();
        int textLeft = 4;
        if (!icon.isNull()) {
            icon.paint(&painter, QRect(2, 2, side, side));
            // The icon spans x 2 to side + 2, so the caption starts 4 pixels past it.
            textLeft = side + 6;
        }
        QFont font = content_.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::HighlightedText));
        // The caption stops 2 pixels short of the close button and is elided on the right to fit.
        const QRect text(textLeft, 0, close_->x() - textLeft - 2, height());
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(font).elidedText(content_.windowTitle(), Qt::ElideRight, text.width()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        // The compositor drags the window. Nothing happens until the window has a native handle.
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

  private:
    const QWidget& content_;
    QToolButton* close_;
};

int barHeight(const QWidget& content) {
    QFont font = content.font();
    font.setBold(true);
    // The bar is the bold caption's line height plus 6, never under 18 pixels.
    return std::max(18, QFontMetrics(font).height() + 6);
}

}  // namespace

TitledFrame::TitledFrame(QWidget& content) : content_(content) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(content.windowTitle());
    setObjectName(content.objectName() + QStringLiteral("Frame"));
    // The focus widget is read before reparenting and given focus again afterwards, so the same
    // control holds focus inside the frame.
    QWidget* const focused = content.focusWidget();
    const int bar = barHeight(content);
    auto* title = new TitleBar(this, content);
    title->place(content.width(), bar);
    content.setParent(this);
    content.move(0, bar);
    content.show();
    if (focused)
        focused->setFocus();
    // The frame is exactly the content's width, and the bar plus the content's height.
    setFixedSize(content.width(), bar + content.height());
    new FixedSizeWindow(this);
    // The content closes itself ("Close"): the frame, which is the window, goes with it.
    content.installEventFilter(this);
}

TitledFrame::~TitledFrame() {
    // The filter goes first, so the hide below does not reach eventFilter and close a frame that
    // is being destroyed.
    content_.removeEventFilter(this);
    content_.hide();
    content_.setParent(nullptr, Qt::Window);
}

bool TitledFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only a visible frame closes on the content's hide.
    if (watched == &content_ && event->type() == QEvent::Hide && isVisible())
        close();
    return QWidget::eventFilter(watched, event);
}

// The close button, the compositor's close and the content's own "Close" all
// close the content first, so that its close handler runs once.
void TitledFrame::closeEvent(QCloseEvent* event) {
    // Content that refuses to close keeps the frame open. Content that is already hidden has
    // closed itself, so it is not asked again.
    if (content_.isVisible() && !content_.close()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool toolkitDrawsTitleBars() {
    return QGuiApplication::platformName() == QStringLiteral("wayland");
}

}  // namespace qtui
