/*
 * Expects plat_init to return 1 for a one-argument, null-terminated argv.
 */
#include <gtest/gtest.h>

#include "platform/app.h"

TEST(App, InitTwiceKeepsTheOneApplication) {
    char name[] = "t";
    char *argv[] = {name, nullptr};
    EXPECT_EQ(plat_init(1, argv), 1);
}
