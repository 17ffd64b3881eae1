// The main of the Win32 window tests: the common controls registered, and a
// time limit on every test, as a dialog left open would wait for ever.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "scratch_data_home.h"
#include "win32/dpi.h"

namespace {

constexpr std::chrono::seconds kTimeLimit{30};

class TimeLimit final : public ::testing::EmptyTestEventListener {
  public:
    ~TimeLimit() override { stopWatching(); }

    void OnTestStart(const ::testing::TestInfo& test) override {
        stopWatching();
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        running_ = true;
        watcher_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, kTimeLimit, [this] { return !running_; })) {
                std::fprintf(stderr, "%s: still running after %lld s, stopped\n", name_.c_str(),
                             static_cast<long long>(kTimeLimit.count()));
                std::fflush(stderr);
                ::TerminateProcess(::GetCurrentProcess(), 3);
            }
        });
    }
    void OnTestEnd(const ::testing::TestInfo&) override { stopWatching(); }

  private:
    void stopWatching() {
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        ended_.notify_all();
        if (watcher_.joinable())
            watcher_.join();
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    std::thread watcher_;
    std::string name_;
    bool running_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The window as Windows 7 to 10 1511 run it: one DPI for the session.
    if (const char* older = std::getenv("DUSKMARROW_NO_PER_MONITOR_DPI"); older && *older)
        win32::hidePerMonitorDpiForTests();
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit);
    // Every save makes a backup in the data folder: never in the prefix's own,
    // where the backups of an earlier test's file of the same name would stay.
    const testsupport::ScratchDataHome dataHome;
    return RUN_ALL_TESTS();
}
