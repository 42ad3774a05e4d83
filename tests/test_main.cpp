// The main of every test program: starts the application object on the
// offscreen platform so that window and drawing tests need no display.
#include <gtest/gtest.h>
#include <cstdlib>

#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/process.h"

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    if (!plat_init(argc, argv)) return 2;
    // No test may wait on a person: boxes are answered by the test's script.
    msgbox_test_mode(1);
    // Nor open a browser: URLs are recorded instead.
    url_test_mode(1);
    int rc = RUN_ALL_TESTS();
    plat_shutdown();
    return rc;
}
