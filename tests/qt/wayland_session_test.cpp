// The editor under a Wayland session that has XWayland: a private weston with
// its headless back end, and the editor started as a desktop starts it there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qt/command_line.h"
#include "qt/platform_choice.h"
#include "temp_dir.h"

namespace {

const QString kTitle = QStringLiteral("Duskmarrow - Editor v1.5 (beta)");

// Sets an environment variable, or removes it for nullptr, until the end of the scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

struct ChoiceCase {
    const char* what;
    std::vector<std::string> arguments;
    const char* display;
    const char* qpaPlatform;
    std::vector<std::string> qtArguments;
};

TEST(PlatformChoice, AsksForX11WhereADisplayIsThereAndNothingChoseAPlatform) {
    const std::vector<std::string> preferred = {"editor", "hero.chr", "-platform", "xcb;wayland"};
    const std::vector<ChoiceCase> cases = {
        {"a display", {"editor", "hero.chr"}, ":0", nullptr, preferred},
        {"an empty QT_QPA_PLATFORM", {"editor", "hero.chr"}, ":0", "", preferred},
        {"no display", {"editor", "hero.chr"}, nullptr, nullptr, {"editor", "hero.chr"}},
        {"QT_QPA_PLATFORM", {"editor"}, ":0", "wayland", {"editor"}},
        {"-platform",
         {"editor", "-platform", "wayland"},
         ":0",
         nullptr,
         {"editor", "-platform", "wayland"}},
        {"--platform",
         {"editor", "--platform", "offscreen"},
         ":0",
         nullptr,
         {"editor", "--platform", "offscreen"}},
        // Qt never sees what follows "--", so it chooses nothing.
        {"-platform as the FILE",
         {"editor", "--", "-platform"},
         ":0",
         nullptr,
         {"editor", "-platform", "xcb;wayland"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable platform("QT_QPA_PLATFORM", c.qpaPlatform);
        std::vector<char*> argv;
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        qtui::CommandLine read = qtui::readCommandLine(static_cast<int>(argv.size()), argv.data());
        qtui::preferX11Platform(read);
        ASSERT_EQ(read.qtArgc + 1, static_cast<int>(read.qtArgv.size()));
        EXPECT_EQ(read.qtArgv.back(), nullptr);
        EXPECT_EQ(std::vector<std::string>(read.qtArgv.begin(), read.qtArgv.end() - 1),
                  c.qtArguments);
    }
}

// What a command printed on standard output, or nullopt when it failed.
std::optional<QString> outputOf(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A weston of its own: headless, with XWayland, in a private runtime folder.
class Weston {
  public:
    Weston() {
        std::filesystem::permissions(runtime_.path(), std::filesystem::perms::owner_all);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--xwayland"), QStringLiteral("--socket=") + kSocket,
                        QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + logPath()});
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
            if (const auto match = listening.match(log()); match.hasMatch()) {
                display_ = match.captured(1);
                return;
            }
            QTest::qWait(50);
        }
    }
    ~Weston() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    const std::optional<QString>& display() const { return display_; }
    QString log() const {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // As a Wayland desktop session hands it to a program it starts.
    QProcessEnvironment session(const QString& dataHome) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        environment.insert(QStringLiteral("DISPLAY"), display_.value_or(QString()));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        return environment;
    }

  private:
    inline static const QString kSocket = QStringLiteral("duskmarrow-test");
    QString runtimePath() const { return QString::fromStdString(runtime_.path().string()); }
    QString logPath() const { return QString::fromStdString(logs_.file("weston.log")); }

    testsupport::TempDir runtime_;
    testsupport::TempDir logs_;
    QProcess process_;
    std::optional<QString> display_;
};

// The X window with the editor's title, as "0x..." , or nullopt.
std::optional<QString> editorWindow(const QProcessEnvironment& session) {
    const auto tree = outputOf(QStringLiteral("xwininfo"),
                               {QStringLiteral("-root"), QStringLiteral("-tree")}, session);
    if (!tree)
        return std::nullopt;
    const QRegularExpression line(QStringLiteral("(0x[0-9a-f]+) \"") +
                                  QRegularExpression::escape(kTitle) + QLatin1Char('"'));
    const auto match = line.match(*tree);
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

// The window's client area as "W x H", or "" when it cannot be read.
QString clientSize(const QString& window, const QProcessEnvironment& session) {
    const auto info =
        outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, session);
    const auto match = QRegularExpression(QStringLiteral("Width: (\\d+)\\s+Height: (\\d+)"))
                           .match(info.value_or(QString()));
    return match.hasMatch() ? match.captured(1) + " x " + match.captured(2) : QString();
}

bool qtHasWayland() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland-*.so")}).isEmpty();
}

// Qt 6.4 would pick Wayland here, whose own title bar offers a maximise that
// the compositor answers with a protocol error that ends the program. Under
// XWayland the window manager draws the frame; where it maximises the window
// anyway, the window takes it back.
TEST(WaylandSession, TheEditorRunsOnXWaylandAndOutlivesAMaximiseAtItsOwnSize) {
    for (const char* tool : {"weston", "Xwayland", "xwininfo", "wmctrl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
    if (!qtHasWayland())
        GTEST_SKIP() << "Qt's Wayland platform (qt6-wayland) is not installed: Qt could not "
                        "choose Wayland, and the choice would not be tested";
    const Weston weston;
    if (!weston.display())
        GTEST_SKIP() << "weston did not start with XWayland within 10 s:\n"
                     << weston.log().right(2000).toStdString();

    const testsupport::TempDir dataHome;
    const QProcessEnvironment session =
        weston.session(QString::fromStdString(dataHome.path().string()));
    QProcess editor;
    editor.setProcessEnvironment(session);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.start(QStringLiteral(EDITOR_EXECUTABLE), QStringList());
    ASSERT_TRUE(editor.waitForStarted());
    const auto stop = qScopeGuard([&editor] {
        editor.kill();
        editor.waitForFinished();
    });

    // On the Wayland platform the window would never appear among X's.
    std::optional<QString> window;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (window = editorWindow(session)).has_value(); }, 10000))
        << "no X window titled " << kTitle.toStdString();
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientSize(*window, session) == "371 x 252"; }, 5000))
        << clientSize(*window, session).toStdString();

    ASSERT_TRUE(outputOf(QStringLiteral("wmctrl"),
                         {QStringLiteral("-i"), QStringLiteral("-r"), *window, QStringLiteral("-b"),
                          QStringLiteral("add,maximized_vert,maximized_horz")},
                         session));
    // weston's window manager maximises a window of fixed size; the editor
    // takes it back within moments.
    QTest::qWait(500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientSize(*window, session) == "371 x 252"; }, 5000))
        << clientSize(*window, session).toStdString();
    EXPECT_EQ(editor.state(), QProcess::Running) << "exit code " << editor.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    // QProcess wants an application object; a plain one needs no display.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
