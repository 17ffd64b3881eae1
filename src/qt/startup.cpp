#include "qt/startup.h"

#include <QApplication>
#include <QMetaObject>
#include <csignal>

#include "qt/application_setup.h"
#include "qt/command_line.h"
#include "qt/form1.h"
#include "qt/platform_choice.h"

namespace qtui {

int runEditor(int argc, char* argv[]) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the save (112), never kills it
    std::signal(SIGIO, SIG_IGN);    // a program opening a file being saved breaks its lease
    CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    preferX11Platform(commandLine);
    QApplication app(commandLine.qtArgc, commandLine.qtArgv.data());
    prepareApplication(app);
    if (commandLine.style)
        useStyle(app, *commandLine.style);
    Form1Window Form1;
    Form1.show();
    handOverFile(Form1, commandLine);
    return app.exec();
}

void handOverFile(Form1Window& Form1, const CommandLine& commandLine) {
    if (!commandLine.file)
        return;
    QMetaObject::invokeMethod(
        &Form1, [&Form1, path = *commandLine.file] { Form1.openHandedLocalFile(path); },
        Qt::QueuedConnection);
}

}  // namespace qtui
