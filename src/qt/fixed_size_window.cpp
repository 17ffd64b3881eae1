#include "qt/fixed_size_window.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace qtui {

namespace {

constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

FixedSizeWindow::FixedSizeWindow(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
}

bool FixedSizeWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* window = static_cast<QWidget*>(watched);
    // Taken back once the window system's change is through, so that the window
    // manager hears it as a request of its own.
    if (event->type() == QEvent::WindowStateChange && (window->windowState() & kEnlarged)) {
        QMetaObject::invokeMethod(
            window, [window] { window->setWindowState(window->windowState() & ~kEnlarged); },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qtui
