// The editor under a Wayland session: a private weston with its headless back
// end and XWayland, where the editor starts as a desktop starts it; and the
// editor on Wayland itself, under a weston shown on the tests' X display.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <iostream>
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

// A weston of its own in a private runtime folder: headless with XWayland, or
// drawing into a window of the X display the tests run on, which gives it a
// keyboard and a mouse that xdotool drives.
class Weston {
  public:
    enum class Backend { HeadlessWithXWayland, InsideX11 };

    explicit Weston(Backend backend, QSize output = QSize(1024, 768)) {
        std::filesystem::permissions(runtime_.path(), std::filesystem::perms::owner_all);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (backend == Backend::HeadlessWithXWayland)
            environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // No panel and no on-screen keyboard: the output holds the editor alone.
        QFile config(QString::fromStdString(logs_.file("weston.ini")));
        if (config.open(QIODevice::WriteOnly))
            config.write("[shell]\npanel-position=none\n[input-method]\npath=\n");
        config.close();
        QStringList arguments = {QStringLiteral("--socket=") + kSocket,
                                 QStringLiteral("--idle-time=0"),
                                 QStringLiteral("--config=") + config.fileName(),
                                 QStringLiteral("--log=") + logPath(),
                                 QStringLiteral("--width=%1").arg(output.width()),
                                 QStringLiteral("--height=%1").arg(output.height())};
        if (backend == Backend::HeadlessWithXWayland)
            arguments << QStringLiteral("--backend=headless-backend.so")
                      << QStringLiteral("--xwayland");
        else
            arguments << QStringLiteral("--backend=x11-backend.so");
        process_.start(QStringLiteral("weston"), arguments);
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        const QString socket = runtimePath() + QLatin1Char('/') + kSocket;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
            if (backend == Backend::InsideX11 && QFile::exists(socket) &&
                log().contains(QStringLiteral("launching"))) {
                ready_ = true;
                return;
            }
            if (const auto match = listening.match(log()); match.hasMatch()) {
                display_ = match.captured(1);
                ready_ = true;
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

    bool ready() const { return ready_; }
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
    bool ready_ = false;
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
    const Weston weston(Weston::Backend::HeadlessWithXWayland);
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

// The editor on Qt's Wayland platform itself, under a weston that shows its
// output in a window of the tests' X display. The editor's protocol log
// (WAYLAND_DEBUG) tells what it asked of the compositor and when it had the
// keyboard; xdotool is the user at weston's keyboard and mouse.
class WaylandWindowTest : public ::testing::Test {
  protected:
    // As wide as the window, and less high: weston puts a window that does not
    // fit at the output's top left corner, where the test knows its title bar.
    static constexpr int kOutputWidth = 371;
    static constexpr int kOutputHeight = 240;

    void SetUp() override {
        for (const char* tool : {"weston", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        }
        if (!qtHasWayland())
            GTEST_SKIP() << "Qt's Wayland platform (qt6-wayland) is not installed";
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display for weston to show its output in";
        weston_.emplace(Weston::Backend::InsideX11, QSize(kOutputWidth, kOutputHeight));
        if (!weston_->ready())
            GTEST_SKIP() << "weston did not start within 10 s:\n"
                         << weston_->log().right(2000).toStdString();
        // The X server gives the keyboard to the window under the pointer.
        ASSERT_TRUE(
            xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}));
    }

    void TearDown() override {
        if (editor_.state() != QProcess::NotRunning) {
            editor_.kill();
            editor_.waitForFinished();
        }
    }

    static bool xdotool(const QStringList& arguments) {
        return outputOf(QStringLiteral("xdotool"), arguments,
                        QProcessEnvironment::systemEnvironment())
            .has_value();
    }
    static bool click(int x, int y) {
        return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                        QStringLiteral("click"), QStringLiteral("1")});
    }
    static bool key(const char* keys) {
        return xdotool({QStringLiteral("key"), QString::fromLatin1(keys)});
    }

    // Starts the editor and waits until its window has the keyboard.
    void startEditor() {
        QProcessEnvironment environment =
            weston_->session(QString::fromStdString(dataHome_.path().string()));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        protocol_.clear();
        editor_.setProcessEnvironment(environment);
        editor_.start(QStringLiteral(EDITOR_EXECUTABLE), QStringList());
        ASSERT_TRUE(editor_.waitForStarted());
        const QRegularExpression focused(QStringLiteral("wl_keyboard@\\d+\\.enter\\("));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused.match(protocol()).hasMatch(); }, 15000))
            << "the editor's window never got the keyboard:\n"
            << protocol().right(3000).toStdString() << weston_->log().right(2000).toStdString();
        QTest::qWait(200);
    }

    const QString& protocol() {
        protocol_ += QString::fromLocal8Bit(editor_.readAllStandardError());
        return protocol_;
    }

    // The window's size as the editor last told the compositor ("371 x 271").
    QString windowSize() {
        const QRegularExpression geometry(
            QStringLiteral("set_window_geometry\\(-?\\d+, -?\\d+, (\\d+), (\\d+)\\)"));
        QString size;
        for (auto it = geometry.globalMatch(protocol()); it.hasNext();) {
            const auto match = it.next();
            size = match.captured(1) + " x " + match.captured(2);
        }
        return size;
    }

    // Milliseconds from now until the editor ends, or -1 after `limit`.
    int millisecondsToEnd(int limit) {
        QElapsedTimer timer;
        timer.start();
        if (!editor_.waitForFinished(limit))
            return -1;
        return static_cast<int>(timer.elapsed());
    }

    std::optional<Weston> weston_;
    testsupport::TempDir dataHome_;
    QProcess editor_;
    QString protocol_;
};

// Where a title bar the toolkit draws has its minimise and maximise buttons,
// at the right end, left of the close button; the close button in the corner.
TEST_F(WaylandWindowTest, TheTitleBarOffersOnlyCloseAndACompositorsMaximiseIsOutlived) {
    startEditor();
    const QString size = windowSize();
    ASSERT_FALSE(size.isEmpty());

    for (const auto& [what, x] : {std::pair("maximise", 338), std::pair("minimise", 315)}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(click(x, 15));
        QTest::qWait(700);
        EXPECT_EQ(editor_.state(), QProcess::Running) << protocol().right(2000).toStdString();
        EXPECT_FALSE(protocol().contains(QStringLiteral("set_minimized")));
        EXPECT_FALSE(protocol().contains(QStringLiteral("set_maximized")));
        EXPECT_EQ(windowSize(), size);
    }
    // weston's own shortcuts, on the window that has the keyboard: the window
    // takes the whole output for a moment, then its own size again.
    const QString enlarged =
        QStringLiteral("set_window_geometry(0, 0, %1, %2)").arg(kOutputWidth).arg(kOutputHeight);
    for (const char* keys : {"super+shift+m", "super+shift+f"}) {
        SCOPED_TRACE(keys);
        const qsizetype before = protocol().count(enlarged);
        ASSERT_TRUE(key(keys));
        QTest::qWait(700);
        ASSERT_EQ(editor_.state(), QProcess::Running)
            << protocol().right(3000).toStdString() << weston_->log().right(1000).toStdString();
        EXPECT_GT(protocol().count(enlarged), before) << "weston's request never came";
        EXPECT_TRUE(QTest::qWaitFor([&] { return windowSize() == size; }, 3000))
            << windowSize().toStdString();
    }

    ASSERT_TRUE(click(kOutputWidth - 10, 9));
    EXPECT_NE(millisecondsToEnd(3000), -1) << "the title bar's close button did not end it";
    EXPECT_EQ(editor_.exitStatus(), QProcess::NormalExit);
}

// Qt's Wayland platform could hang at the end, its display's teardown waiting
// for a reading thread: seldom, so many rounds, by keyboard and by mouse.
TEST_F(WaylandWindowTest, CloseEndsTheProgramWithinASecondEveryTime) {
    constexpr int kRounds = 24;
    std::vector<int> times;
    for (int round = 0; round < kRounds; ++round) {
        startEditor();
        if (HasFatalFailure())
            return;
        // "Close" has the focus first; the title bar's close button is in the corner.
        ASSERT_TRUE(round % 2 == 0 ? key("space") : click(kOutputWidth - 10, 9));
        const int time = millisecondsToEnd(1000);
        times.push_back(time);
        EXPECT_NE(time, -1) << "round " << round << " (" << (round % 2 ? "mouse" : "keyboard")
                            << ") still ran 1 s after its close";
        TearDown();
    }
    std::string figures;
    for (int time : times) figures += std::to_string(time) + " ";
    RecordProperty("close_milliseconds", figures);
    std::cout << "closes in ms (-1: still running after 1 s): " << figures << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // QProcess wants an application object; a plain one needs no display.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
