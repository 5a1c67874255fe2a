/*
 * Checks the message boxes, the date and time strings and the console messages of lib without a
 * screen or a user. Box answers are set in advance and each box shown is recorded; the list of
 * boxes keeps growing, so a test notes its size first and counts from there. Console output and
 * input go through hooks that are replaced for the length of a scope. Texts that hold the time are
 * compared with clock readings taken before and after the call.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "lib/message_boxes.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/system.h"

namespace {

namespace fmt = platform::fmt;
namespace intercept = platform::intercept;

// Collects the console records while it lives; a console read answers `typed`.
class ConsoleCapture {
public:
    explicit ConsoleCapture(std::string typed = "\r\n") : saved_(fmt::GetHooks()) {
        fmt::Hooks hooks = saved_;
        hooks.writeConsoleText = [this](int, std::string_view text) { records.emplace_back(text); };
        // typed is captured by value because the constructor's parameter is gone by the time a
        // read happens. this is captured as well, so the object must stay where it is while the
        // hooks are set.
        hooks.readConsoleLine = [this, typed](int) {
            ++reads;
            return typed;
        };
        fmt::SetHooks(hooks);
    }
    // Restoring in the destructor also covers a test that an ASSERT ends early; otherwise the
    // hooks would point to a dead object.
    ~ConsoleCapture() { fmt::SetHooks(saved_); }
    std::vector<std::string> records;
    int reads = 0;

private:
    fmt::Hooks saved_;
};

TEST(MessageBoxes, CaptionAndTextAreCutAfter79Characters) {
    const std::string caption(120, 'c');
    // 78 + 3 = 81 characters, so a cut after 79 keeps the "u" and drops "vw". This shows the exact
    // place of the cut, which equal letters alone would not.
    const std::string text = std::string(78, 't') + "uvw";
    const std::size_t before = intercept::Boxes().size();
    intercept::AnswerBox(platform::IDOK);
    lib::ShowWarningBox(0, caption, text);
    intercept::AnswerBox(platform::IDOK);
    // Trailing blanks are dropped from caption and text alike, so a text of blanks ends up empty.
    lib::ShowWarningBox(0, "File Error  ", "       ");
    ASSERT_EQ(intercept::Boxes().size(), before + 2);
    const intercept::BoxRecord& cut = intercept::Boxes()[before];
    EXPECT_EQ(cut.caption, std::string(79, 'c'));
    EXPECT_EQ(cut.text, std::string(78, 't') + "u");
    EXPECT_EQ(cut.type, platform::MB_OK | platform::MB_ICONWARNING);
    const intercept::BoxRecord& blank = intercept::Boxes()[before + 1];
    EXPECT_EQ(blank.caption, "File Error");
    EXPECT_EQ(blank.text, "");
}

TEST(MessageBoxes, AskOkCancelIsOneOnlyForOk) {
    const std::size_t before = intercept::Boxes().size();
    intercept::AnswerBox(platform::IDOK);
    EXPECT_EQ(lib::AskOkCancel(0, "Background", "Subtract background?"), 1);
    intercept::AnswerBox(platform::IDCANCEL);  // Cancel, Esc and the close box
    EXPECT_EQ(lib::AskOkCancel(0, "Background", "Subtract background?"), 0);
    ASSERT_EQ(intercept::Boxes().size(), before + 2);
    EXPECT_EQ(intercept::Boxes()[before].type, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
    EXPECT_EQ(intercept::Boxes()[before].caption, "Background");
}

// Either of the two minutes around the call, for a clock turning meanwhile.
std::vector<std::string> stampsAround(const platform::LocalTime& a, const platform::LocalTime& b) {
    std::vector<std::string> out;
    for (const platform::LocalTime& t : {a, b}) {
        char buf[32];
        // The date takes 10 characters, the gap 3 and the time 5. That makes 18, the shortest
        // field in the test below that shows the time.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d   %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
        out.push_back(buf);
    }
    return out;
}

TEST(DateTime, FieldLengthChoosesTheForm) {
    const platform::LocalTime before = platform::GetLocalTime();
    // s9 starts with a text so that the empty result proves the call cleared it. A field of 9 is
    // too short for the date; 10 and 17 hold the date alone, and 18 and 20 the time too.
    std::string s9 = "x", s10, s17, s18, s20;
    lib::GetDateTimeString(s9, 9);
    lib::GetDateTimeString(s10, 10);
    lib::GetDateTimeString(s17, 17);
    lib::GetDateTimeString(s18, 18);
    lib::GetDateTimeString(s20, 20);
    // The second clock reading has to come after the calls, so that a minute change during them is
    // covered by one of the two stamps.
    const std::vector<std::string> expected = stampsAround(before, platform::GetLocalTime());
    EXPECT_EQ(s9, "");
    EXPECT_TRUE(std::regex_match(s10, std::regex(R"(\d{4}-\d\d-\d\d)"))) << s10;
    EXPECT_EQ(s17, s10);
    EXPECT_TRUE(s18 == expected[0] || s18 == expected[1]) << s18;
    EXPECT_EQ(s20, s18);  // the rest of the field is blank
    EXPECT_EQ(s18.substr(0, 10), s10.substr(0, 10));
}

TEST(TimeStampedMessage, WritesThreeConsoleLines) {
    ConsoleCapture console;
    const platform::LocalTime before = platform::GetLocalTime();
    // The blanks behind the message are padding and must not appear between the text and the line
    // end.
    lib::WriteTimeStampedMessage("Error getting current directory   ");
    const std::vector<std::string> stamps = stampsAround(before, platform::GetLocalTime());
    ASSERT_EQ(console.records.size(), 3u);
    EXPECT_EQ(console.records[0], "\r\n");
    EXPECT_TRUE(console.records[1] == " * " + stamps[0] + "     Error getting current directory\r\n" ||
                console.records[1] == " * " + stamps[1] + "     Error getting current directory\r\n")
        << console.records[1];
    EXPECT_EQ(console.records[2], "\r\n");
}

TEST(PauseWithMessage, WritesTheTextAndWaitsForALine) {
    {
        // The inner scope puts the hooks back before the next capture starts, so each block begins
        // with no records and no reads.
        ConsoleCapture console;
        lib::PauseWithMessage("Check the plot");
        EXPECT_EQ(console.records,
                  (std::vector<std::string>{"\r\n", " Check the plot\r\n", "\r\n", " hit return to continue \r\n"}));
        EXPECT_EQ(console.reads, 1);
    }
    {
        ConsoleCapture console;
        lib::PauseWithMessage("   ");
        // A blank message leaves out its own line and the empty lines around it. The prompt still
        // appears, and the call still waits for one line.
        EXPECT_EQ(console.records, (std::vector<std::string>{" hit return to continue \r\n"}));
        EXPECT_EQ(console.reads, 1);
    }
}

}  // namespace
