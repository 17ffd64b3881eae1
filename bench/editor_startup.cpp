// The editor as the program starts it, ending by itself after Form1's first
// frame. The hook lives here alone: the program has no switch for it.
#include <QCoreApplication>

#include "first_paint_quit.h"
#include "qt/startup.h"

namespace {

void quitAfterForm1Painted() {
    bench::quitAfterFirstPaint(QStringLiteral("Form1"));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(quitAfterForm1Painted)

int main(int argc, char* argv[]) {
    return qtui::runEditor(argc, argv);
}
