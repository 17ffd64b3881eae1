#include "startup.h"

#include <QApplication>
#include <QWidget>

namespace editor {

int runEditor(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return app.exec();
}

}  // namespace editor
