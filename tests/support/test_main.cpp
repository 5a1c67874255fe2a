// Shared main of every test program: a Qt application on the offscreen
// platform, interception of modal interactions reported as test failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/intercept.h"
#include "platform/win.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Qt's GUI threads do not survive a plain fork: death tests re-run the
    // test program instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::InitPlatform(argc, argv);
    platform::intercept::On();
    platform::intercept::SetFailureHandler([](const std::string& what) {
        ADD_FAILURE() << "unanswered interaction: " << what;
    });
    const int failed = RUN_ALL_TESTS();
    platform::EndPlatform();
    return failed;
}
