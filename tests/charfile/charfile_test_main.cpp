// The main of the file tests: every save makes a backup, and it goes to a
// scratch data folder; a lease broken by a test does not end the run.
#include <gtest/gtest.h>

#include "lease_signal.h"
#include "scratch_data_home.h"

int main(int argc, char** argv) {
    testsupport::ignoreLeaseBreaks();
    const testsupport::ScratchDataHome dataHome;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
