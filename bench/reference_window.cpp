// The reference for the start-up measure: the least window of the editor's
// size with one label in the editor's font, ending after its first frame.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_paint_quit.h"
#include "qt/window_font.h"

namespace {

const QString kWindowName = QStringLiteral("ReferenceWindow");

void quitAfterReferencePainted() {
    bench::quitAfterFirstPaint(kWindowName);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(quitAfterReferencePainted)

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setFont(qtui::windowFont());
    QWidget window;
    window.setObjectName(kWindowName);
    window.setFixedSize(371, 252);
    QLabel label(QStringLiteral("Duskmarrow - Editor v1.5 (beta)"), &window);
    label.move(10, 10);
    window.show();
    return app.exec();
}
