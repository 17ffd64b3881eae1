#include "startup.h"

#include <QApplication>

#include "Unit1.h"
#include "application_setup.h"

namespace editor {

int runEditor(int argc, char* argv[]) {
    QApplication app(argc, argv);
    prepareApplication(app);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}

}  // namespace editor
