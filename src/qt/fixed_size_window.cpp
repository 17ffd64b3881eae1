#include "qt/fixed_size_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

namespace qtui {

namespace {

constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// A Wayland compositor that maximises a window or makes it full screen ends
// the connection of a client whose next frame is not of the size it gave,
// whatever size limits the client set.
bool mustTakeEverySize() {
    return QGuiApplication::platformName() == QStringLiteral("wayland");
}

}  // namespace

FixedSizeWindow::FixedSizeWindow(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
}

bool FixedSizeWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
        // Before the window system first hears of the window's limits.
        case QEvent::Show:
            if (mustTakeEverySize() && window->windowHandle()) {
                window->windowHandle()->setMinimumSize(QSize(1, 1));
                window->windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            }
            break;
        // Taken back once the window system's change is through, so that the window
        // manager hears it as a request of its own.
        case QEvent::WindowStateChange:
            if (window->windowState() & kEnlarged) {
                QMetaObject::invokeMethod(
                    window,
                    [window] { window->setWindowState(window->windowState() & ~kEnlarged); },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::Resize:
            if (!(window->windowState() & kEnlarged) && window->size() != window->minimumSize()) {
                QMetaObject::invokeMethod(
                    window,
                    [window] {
                        if (!(window->windowState() & kEnlarged))
                            window->resize(window->minimumSize());
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qtui
