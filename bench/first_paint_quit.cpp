#include "first_paint_quit.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace bench {

namespace {

class FirstPaintQuit final : public QObject {
  public:
    explicit FirstPaintQuit(QString windowName, QObject* parent)
        : QObject(parent), windowName_(std::move(windowName)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && watched->objectName() == windowName_) {
            painted_ = true;
            // Queued, so that the children's paint and the flush to the
            // screen of this frame finish first.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QString windowName_;
    bool painted_ = false;
};

}  // namespace

void quitAfterFirstPaint(const QString& windowName) {
    // The application is still being built here, too early for a QTimer.
    ::alarm(20);
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintQuit(windowName, app));
}

}  // namespace bench
