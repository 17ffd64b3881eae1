#include "qt/startup.h"

#include <QApplication>
#include <QMetaObject>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "qt/application_setup.h"
#include "qt/command_line.h"
#include "qt/form1.h"
#include "qt/platform_choice.h"
#include "qt/titled_frame.h"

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
    std::unique_ptr<TitledFrame> frame;
    if (toolkitDrawsTitleBars())
        frame = std::make_unique<TitledFrame>(Form1);
    frame ? frame->show() : Form1.show();
    handOverFile(Form1, commandLine);
    const int status = app.exec();
    // Qt 6.4's Wayland platform may hang in its display's teardown: one of its
    // reading threads waits in wl_display_read_events for a read that another,
    // already ended, prepared and never finished. Nothing is left to write once
    // the window has closed, so the program ends without that teardown.
    if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

void handOverFile(Form1Window& Form1, const CommandLine& commandLine) {
    if (commandLine.files.empty())
        return;
    QMetaObject::invokeMethod(
        &Form1, [&Form1, paths = commandLine.files] { Form1.openHandedLocalFiles(paths); },
        Qt::QueuedConnection);
}

}  // namespace qtui
