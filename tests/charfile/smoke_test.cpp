/*
 * Checks that an I/O error keeps the code it was made with.
 */
#include <gtest/gtest.h>

#include "errors.h"

TEST(IoError, CarriesItsCode) {
    EXPECT_EQ(charfile::EInOutError(2).ErrorCode(), 2);
}
