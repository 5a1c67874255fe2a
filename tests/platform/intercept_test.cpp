/*
 * Checks that queued answers go to message boxes in order, and that a box or dialog with no answer
 * of its own is reported to the failure handler. The queue and the handler are shared by the whole
 * test program, so the test begins with Off and On and sets both up again at the end.
 */
#include "platform/intercept.h"

#include <gtest/gtest.h>

#include "platform/dialogs.h"

namespace pi = platform::intercept;

TEST(Intercept, AnswersAreTakenInOrderAndUnansweredCallsFail) {
    std::vector<std::string> failures;
    pi::Off();
    pi::On();
    pi::SetFailureHandler([&](const std::string& w) { failures.push_back(w); });
    pi::AnswerBox(platform::IDCANCEL);
    pi::AnswerBox(platform::IDOK);
    int result = 0;
    bool answered = false;
    ASSERT_TRUE(pi::internal::TakeBox({"File Error", "Invalid file selection", 0}, result, answered));
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, platform::IDCANCEL);
    ASSERT_TRUE(pi::internal::TakeBox({"b", "c", 0}, result, answered));
    EXPECT_EQ(result, platform::IDOK);
    ASSERT_TRUE(pi::internal::TakeBox({"Late", "no answer", 0}, result, answered));
    EXPECT_FALSE(answered);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Late"), std::string::npos);
    EXPECT_EQ(pi::Boxes().size(), 3u);

    std::function<void(platform::Handle)> action;
    // Answers for dialogs are tied to a number: the one for 440 is not given to dialog 120 and
    // stays pending.
    pi::AnswerDialog(440, [](platform::Handle) {});
    ASSERT_TRUE(pi::internal::TakeDialog(120, action, answered));
    EXPECT_FALSE(answered);
    EXPECT_EQ(failures.back(), "dialog 120");
    EXPECT_EQ(pi::PendingAnswers(), 1);
    pi::Off();
    EXPECT_EQ(pi::PendingAnswers(), 0);
    EXPECT_FALSE(pi::internal::TakeDialog(120, action, answered));
    // Leave interception as the test main set it up.
    pi::On();
    pi::SetFailureHandler([](const std::string& w) { ADD_FAILURE() << "unanswered interaction: " << w; });
}
