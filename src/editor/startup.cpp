#include "startup.h"

#include <QApplication>
#include <csignal>

#include "Unit1.h"
#include "application_setup.h"

namespace editor {

int runEditor(int argc, char* argv[]) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the save (112), never kills it
    QApplication app(argc, argv);
    prepareApplication(app);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}

}  // namespace editor
