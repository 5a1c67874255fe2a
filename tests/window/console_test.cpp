// The size text of window units and the unit table.
#include <gtest/gtest.h>

#include <string>

#include "window/console.h"

namespace {

struct SizeCase {
    const char* text;
    int result, width, height;
};

TEST(ParseWindowSizeTest, ReadsWidthAndHeightAfterTheFirstComma) {
    const SizeCase cases[] = {
        {"WINDOW,640,480", 1, 640, 480},
        {"WINDOW, 6 4 0 ,480", 1, 640, 480},  // blanks inside a number are skipped
        {"WINDOW,640", 0, -1, -1},            // no second comma
        {"WINDOW", 0, -1, -1},
        {"WINDOW,64x,480", 0, 0, 480},
        {"WINDOW,0,480", 0, 0, 480},          // a zero is no size
        {"anything,12,34   ", 1, 12, 34},     // the text before the first comma is skipped
        {"WINDOW,99999999999,480", 0, 0, 480},
    };
    for (const SizeCase& c : cases) {
        int width = -1, height = -1;
        EXPECT_EQ(window::ParseWindowSize(c.text, width, height), c.result) << c.text;
        if (c.result == 1) {
            EXPECT_EQ(width, c.width) << c.text;
            EXPECT_EQ(height, c.height) << c.text;
        }
    }
}

TEST(ParseWindowSizeTest, OnlyTheFirstHundredCharactersCount) {
    int width = 0, height = 0;
    EXPECT_EQ(window::ParseWindowSize("WINDOW,640," + std::string(100, ' ') + "480", width, height), 0);
}

TEST(ParseUnsignedDecimalTest, DigitsAndBlanksOnly) {
    EXPECT_EQ(window::ParseUnsignedDecimal(" 1 2 3  "), 123);
    EXPECT_EQ(window::ParseUnsignedDecimal(""), 0);
    EXPECT_EQ(window::ParseUnsignedDecimal("-5"), 0);
    EXPECT_EQ(window::ParseUnsignedDecimal("12.5"), 0);
}

}  // namespace
