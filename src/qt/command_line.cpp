#include "qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "qt_options.h"

namespace qtui {

namespace {

constexpr int kUsageError = 2;
const char kProgramName[] = "duskmarrow-editor";

void defineOptions(QCommandLineParser& parser, bool qtOptionsListed) {
    // Qt's own options are single-dash words (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Shows and changes the values of one Duskmarrow character save file and saves them\n"
        "back into the same file. Qt's own options (-platform, -display, -style, ...) are\n"
        "accepted as well; --help-all lists them."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The character file to open once the window is shown; its values are "
                       "then on the \"Settings\" page."),
        QStringLiteral("[FILE...]"));
    addQtOptions(parser, qtOptionsListed);
}

// The usage line names the program as installed, whatever path started it.
QString helpText(bool qtOptionsListed) {
    QCommandLineParser parser;
    defineOptions(parser, qtOptionsListed);
    int argc = 1;
    char name[sizeof kProgramName];
    std::memcpy(name, kProgramName, sizeof kProgramName);
    char* argv[] = {name, nullptr};
    const QCoreApplication nameOnly(argc, argv);
    return parser.helpText();
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

CommandLine ending(int exitCode) {
    CommandLine commandLine;
    commandLine.exitCode = exitCode;
    return commandLine;
}

CommandLine usageError(const QString& error) {
    print(stderr, QStringLiteral("%1: %2\n%3")
                          .arg(QLatin1String(kProgramName), error,
                               helpText(false).section(QLatin1Char('\n'), 0, 0)) +
                      QLatin1Char('\n'));
    return ending(kUsageError);
}

// Qt skips the non-option FILE itself; after "--" it would still take an
// argument that looks like one of its options, so that part is not handed on.
void keepQtArguments(CommandLine& commandLine, int argc, char* argv[]) {
    for (int i = 0; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        commandLine.qtArgv.push_back(argv[i]);
    commandLine.qtArgc = static_cast<int>(commandLine.qtArgv.size());
    commandLine.qtArgv.push_back(nullptr);
}

// The argument the parser took as FILE, as it was given: the last one that
// reads as the same text, since an option's value before it may too.
std::string argumentBytes(int argc, char* argv[], const QString& file) {
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == file)
            return argv[i];
    }
    return file.toLocal8Bit().toStdString();
}

}  // namespace

CommandLine readCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    defineOptions(parser, false);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, helpText(parser.isSet(QStringLiteral("help-all"))));
        return ending(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName),
                                                    QStringLiteral(DUSKMARROW_VERSION)));
        return ending(0);
    }
    CommandLine commandLine;
    for (const QString& file : parser.positionalArguments())
        commandLine.files.push_back(argumentBytes(argc, argv, file));
    if (parser.isSet(QStringLiteral("style")))
        commandLine.style = parser.value(QStringLiteral("style"));
    keepQtArguments(commandLine, argc, argv);
    return commandLine;
}

}  // namespace qtui
