// The main of the file tests: every save makes a backup, and it goes to a
// scratch data folder. A test that opens a file while it is being saved breaks
// the save's lease, which sends SIGIO: ignored, as the editor does.
#include <gtest/gtest.h>

#include <csignal>

#include "scratch_data_home.h"

int main(int argc, char** argv) {
    std::signal(SIGIO, SIG_IGN);
    const testsupport::ScratchDataHome dataHome;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
