// Main of the engines' test programs: no Qt application, no window, no
// platform started. A box or a file chooser that an engine asks for goes to
// the interception point, where an unanswered one fails the test; anything
// that needs a started program fails here, which is how the build shows that
// the engines run without a window.
#include <gtest/gtest.h>

#include <string>

#include "platform/intercept.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::intercept::On();
    platform::intercept::SetFailureHandler([](const std::string& what) {
        ADD_FAILURE() << "unanswered interaction: " << what;
    });
    return RUN_ALL_TESTS();
}
