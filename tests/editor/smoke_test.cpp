/*
 * Checks only that the editor test target builds, links and runs.
 */
#include <gtest/gtest.h>

TEST(EditorSmoke, Builds) {
    SUCCEED();
}
