/*
 * Runs the built editor as a child process to check its answers to help, version and bad options,
 * and calls readCommandLine in-process to check how arguments are split between Qt and the window.
 * runEditor starts the executable with every display variable removed and a private XDG data home.
 * It waits up to 20 seconds and returns the exit code and both output streams. One table-driven
 * test checks the help and version answers, one the usage errors and one the in-process split. The
 * last test watches /proc until the running editor ignores SIGXFSZ. main builds a QCoreApplication
 * before the tests because QProcess needs one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "qt/command_line.h"
#include "temp_dir.h"

namespace {

struct EditorRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Starts the editor as a shell would on a machine without a display.
EditorRun runEditor(const QStringList& arguments) {
    // Static: created on the first call and shared by every later run in this process.
    static const testsupport::TempDir dataHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM gone, a passing help or version answer
    // shows that no display was needed.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Points the editor's data directory into the temporary one, so the user's real data home is
    // not touched.
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       QString::fromStdString(dataHome.path().string()));
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(EDITOR_EXECUTABLE), arguments);
    // On timeout the child is killed and reaped so it does not outlive the test, and the
    // expectation below then fails.
    const bool finished = editor.waitForFinished(20000);
    if (!finished) {
        editor.kill();
        editor.waitForFinished();
    }
    EXPECT_TRUE(finished) << "still running after 20 s";
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    return {editor.exitCode(), editor.readAllStandardOutput().toStdString(),
            editor.readAllStandardError().toStdString()};
}

// String-literal concatenation with the EXPECTED_VERSION macro gives the whole expected line,
// newline included.
const std::string kVersion = "duskmarrow-editor " EXPECTED_VERSION "\n";
const std::string kUsageLine = "Usage: duskmarrow-editor [options] [FILE...]\n";

struct AnswerCase {
    QStringList arguments;
    std::string startOfOutput;
    std::vector<std::string> outputHolds;
    std::vector<std::string> outputLacks;
};

// Every case must exit 0 with nothing on standard error and output starting with startOfOutput.
// --help must not mention --platform, which only --help-all lists.
TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithoutADisplay) {
    const std::vector<AnswerCase> cases = {
        {{"--help"},
         kUsageLine,
         {"--version", "FILE", "\"Settings\"", "--help-all"},
         {"--platform"}},
        {{"-h"}, kUsageLine, {"--version"}, {}},
        {{"--help-all"}, kUsageLine, {"--platform <name[:options]>", "--style <style>"}, {}},
        {{"--version"}, kVersion, {}, {}},
        {{"-v"}, kVersion, {}, {}},
        // Qt's options are the application object's, not errors, in either spelling.
        {{"-platform", "offscreen", "-style=Fusion", "--reverse", "--version"}, kVersion, {}, {}},
        {{"a.chr", "--version"}, kVersion, {}, {}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const EditorRun run = runEditor(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.substr(0, c.startOfOutput.size()), c.startOfOutput);
        // The version answer must be the one line and nothing more.
        if (c.startOfOutput == kVersion) {
            EXPECT_EQ(run.out, kVersion);
        }
        for (const std::string& part : c.outputHolds)
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        for (const std::string& part : c.outputLacks)
            EXPECT_EQ(run.out.find(part), std::string::npos) << part;
    }
}

struct RefusedCase {
    QStringList arguments;
    std::string error;
};

// Each refusal exits 2, prints nothing on standard output, and puts the error line followed by the
// usage line on standard error.
TEST(CommandLine, UsageErrorsGoToStandardErrorWithANonZeroExit) {
    const std::vector<RefusedCase> cases = {
        {{"--frobnicate"}, "duskmarrow-editor: Unknown option 'frobnicate'.\n"},
        {{"-x", "a.chr"}, "duskmarrow-editor: Unknown option 'x'.\n"},
        {{"a.chr", "-platform"}, "duskmarrow-editor: Missing value after '-platform'.\n"},
        {{"--version=2"}, "duskmarrow-editor: Unexpected value after '--version'.\n"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const EditorRun run = runEditor(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.error + kUsageLine);
    }
}

// In-process: what the application object and the window get.
struct ReadCase {
    std::vector<std::string> arguments;
    std::vector<std::string> files;
    const char* style;
    std::vector<std::string> qtArguments;
};

TEST(CommandLine, HandsQtItsOptionsAndKeepsTheFileForTheWindow) {
    const std::vector<ReadCase> cases = {
        {{"editor"}, {}, nullptr, {"editor"}},
        {{"editor", "hero.chr"}, {"hero.chr"}, nullptr, {"editor", "hero.chr"}},
        // Several, as a drop of several files on the program starts it.
        {{"editor", "a.chr", "b.chr"}, {"a.chr", "b.chr"}, nullptr, {"editor", "a.chr", "b.chr"}},
        {{"editor", "--", "a.chr", "--help"}, {"a.chr", "--help"}, nullptr, {"editor"}},
        {{"editor", "-platform", "xcb", "-display", ":3", "hero.chr", "-reverse"},
         {"hero.chr"},
         nullptr,
         {"editor", "-platform", "xcb", "-display", ":3", "hero.chr", "-reverse"}},
        {{"editor", "--style", "Fusion"}, {}, "Fusion", {"editor", "--style", "Fusion"}},
        {{"editor", "-style=Fusion"}, {}, "Fusion", {"editor", "-style=Fusion"}},
        // After "--" a name that looks like an option is the FILE, and Qt never sees it.
        {{"editor", "-reverse", "--", "-style"}, {"-style"}, nullptr, {"editor", "-reverse"}},
        {{"editor", "-"}, {"-"}, nullptr, {"editor", "-"}},
    };
    for (const ReadCase& c : cases) {
        // Pointers into c.arguments, which outlive the call; no null terminator is pushed, and
        // argc is taken from the vector's size.
        std::vector<char*> argv;
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        SCOPED_TRACE(c.arguments.back());
        const qtui::CommandLine read =
            qtui::readCommandLine(static_cast<int>(argv.size()), argv.data());
        // Must test false: the line is accepted without asking the program to exit.
        EXPECT_FALSE(read.exitCode);
        EXPECT_EQ(read.files, c.files);
        EXPECT_EQ(read.style.value_or("<none>").toStdString(), c.style ? c.style : "<none>");
        // qtArgv holds qtArgc entries plus a trailing nullptr; the comparison below drops that
        // last entry.
        ASSERT_EQ(read.qtArgc + 1, static_cast<int>(read.qtArgv.size()));
        EXPECT_EQ(read.qtArgv.back(), nullptr);
        std::vector<std::string> qt(read.qtArgv.begin(), read.qtArgv.end() - 1);
        EXPECT_EQ(qt, c.qtArguments);
    }
}

// The signal's bit in the SigIgn mask of /proc/PID/status, or nullopt when the
// process is gone.
std::optional<bool> ignoresFileSizeSignal(qint64 pid) {
    // SigIgn is a hexadecimal mask in which signal n is bit n-1. substr(7) skips "SigIgn:", and
    // stoull skips the following whitespace. If the process is gone, the stream reads no line and
    // nullopt results.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigIgn:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGXFSZ - 1)) & 1;
    }
    return std::nullopt;
}

// A file-size limit must fail a save with an error, not kill the program in
// the middle of it.
TEST(CommandLine, TheRunningEditorIgnoresTheFileSizeSignal) {
    const testsupport::TempDir dataHome;
    std::signal(SIGXFSZ, SIG_DFL);  // what the editor starts with is not inherited
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       QString::fromStdString(dataHome.path().string()));
    editor.setProcessEnvironment(environment);
    // The offscreen platform lets the editor start and keep running without a display.
    editor.start(QStringLiteral(EDITOR_EXECUTABLE),
                 {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(editor.waitForStarted());
    // Polls up to 10 s, because the editor sets the disposition after it has started; comparing
    // with true treats nullopt as not yet.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ignoresFileSizeSignal(editor.processId()) == true; }, 10000));
    // Killed because the editor would otherwise keep running.
    editor.kill();
    editor.waitForFinished();
}

}  // namespace

int main(int argc, char** argv) {
    // QProcess wants an application object; a plain one needs no display.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
