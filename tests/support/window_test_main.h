// The common main of the test programs that show windows: they run on an X
// server (xvfb-run), while listing the tests, as test discovery does at build
// time, needs no display.
#pragma once

class QApplication;

namespace testsupport {

// Makes the application object, hands it to `prepare`, and runs every test.
int runWindowTests(int argc, char** argv, void (*prepare)(QApplication& app));

}  // namespace testsupport
