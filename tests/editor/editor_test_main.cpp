// The main of the behaviour's tests: each save makes a backup, and it goes to a
// scratch data folder.
#include <gtest/gtest.h>

#include "scratch_data_home.h"

int main(int argc, char** argv) {
    const testsupport::ScratchDataHome dataHome;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
