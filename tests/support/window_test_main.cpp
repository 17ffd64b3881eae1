#include "window_test_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "scratch_data_home.h"

namespace {

bool listsTests(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

}  // namespace

namespace testsupport {

int runWindowTests(int argc, char** argv, void (*prepare)(QApplication&)) {
    if (listsTests(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "%s: no X display; run the window tests under xvfb-run: xvfb-run -a %s\n",
                     argv[0], argv[0]);
        return 1;
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // A private X server has no session bus; libdbus would try to start one
    // through it and leak what it set up (LeakSanitizer in the asan preset).
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // Every save makes a backup under XDG_DATA_HOME: never in the machine's own.
    const ScratchDataHome dataHome;
    QApplication app(argc, argv);
    prepare(app);
    // Every test closes its own Form1; the run goes on.
    app.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace testsupport
