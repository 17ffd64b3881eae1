/*
 * Registers the options that Qt's application objects read for themselves with a
 * QCommandLineParser, so that the parser does not treat them as unknown. They come from one table
 * of name, value name and help text. Each becomes a QCommandLineOption that takes a value when the
 * table gives a value name, and the caller chooses whether they appear in the help text.
 */
#include "qt_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace qtui {

namespace {

// One row of the table; the strings are Latin-1 literals, converted when the option is built.
struct QtOption {
    const char* name;
    const char* valueName;  // nullptr: a switch without a value
    const char* description;
};

// Those of QGuiApplication, QApplication and the X11 platform plugin in Qt 6.
// A name Qt does not know is harmless here: Qt passes over it.
constexpr QtOption kQtOptions[] = {
    {"platform", "name[:options]", "Platform plugin to use: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "path", "Folder to load platform plugins from."},
    {"platformtheme", "name",
     "Platform theme to use (a desktop's own file chooser comes with one)."},
    {"plugin", "name", "Additional input plugin to load; may be given more than once."},
    {"qwindowgeometry", "geometry", "Size and place of the window, in X11 syntax: WxH+X+Y."},
    {"qwindowicon", "icon", "Icon of the window."},
    {"qwindowtitle", "title", "Title of the window."},
    {"reverse", nullptr, "Lays the window out from right to left."},
    {"session", "id", "Session to restore."},
    {"style", "style", "Widget style instead of the classic one the window was laid out for."},
    {"stylesheet", "file", "Style sheet to apply."},
    {"widgetcount", nullptr, "Prints how many widgets were left at the end."},
    {"testability", nullptr, "Loads the testability library."},
    {"qmljsdebugger", "settings", "Settings of the QML debugger."},
    {"display", "display", "X display to show the window on."},
    {"geometry", "geometry", "The same as -qwindowgeometry (X11)."},
    {"icon", "icon", "The same as -qwindowicon (X11)."},
    {"title", "title", "The same as -qwindowtitle (X11)."},
    {"name", "name", "Resource name of the window (X11)."},
    {"visual", "id", "X11 visual to use."},
    {"nograb", nullptr, "Never grabs the mouse or the keyboard (for debuggers)."},
    {"dograb", nullptr, "Grabs the mouse and the keyboard even under a debugger."},
    {"sync", nullptr, "Talks to the X server synchronously (for debugging)."},
};

}  // namespace

void addQtOptions(QCommandLineParser& parser, bool listed) {
    for (const QtOption& qt : kQtOptions) {
        // A null value name gives an empty QString, which makes the option a switch that takes no
        // value, as for "reverse" or "sync".
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                                  qt.valueName ? QString::fromLatin1(qt.valueName) : QString());
        // Hidden options are still parsed; they only drop out of the help text.
        if (!listed)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        // If the parser already knows one of these names, addOption refuses the duplicate and the
        // earlier option stays.
        parser.addOption(option);
    }
}

}  // namespace qtui
