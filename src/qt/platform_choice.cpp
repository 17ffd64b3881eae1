/*
 * Adds "-platform xcb;wayland" to the arguments given to Qt so that it tries X11 before Wayland.
 * This happens only when an X display is set and neither the command line nor QT_QPA_PLATFORM
 * already chooses a platform.
 */
#include "qt/platform_choice.h"

#include <QtGlobal>
#include <string_view>

#include "qt/command_line.h"

namespace qtui {

namespace {

char kPlatformOption[] = "-platform";
char kX11ThenWayland[] = "xcb;wayland";

// As Qt reads it: "-platform NAME" or "--platform NAME".
bool choosesPlatform(const CommandLine& commandLine) {
    // Stops one short of the end, so the option counts only when a value follows it; index 0 is
    // the program name.
    for (int i = 1; i + 1 < commandLine.qtArgc; ++i) {
        const std::string_view argument = commandLine.qtArgv[static_cast<std::size_t>(i)];
        if (argument == "-platform" || argument == "--platform")
            return true;
    }
    return false;
}

}  // namespace

void preferX11Platform(CommandLine& commandLine) {
    if (choosesPlatform(commandLine) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // Before the closing null pointer.
    commandLine.qtArgv.insert(commandLine.qtArgv.begin() + commandLine.qtArgc,
                              {kPlatformOption, kX11ThenWayland});
    // Keeps the count in step with the two inserted arguments.
    commandLine.qtArgc += 2;
}

}  // namespace qtui
