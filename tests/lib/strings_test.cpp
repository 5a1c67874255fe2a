/*
 * Checks the text helpers that treat a std::string as a blank-padded field: trailing blanks carry
 * no meaning and are dropped from results. Positions and word numbers count from 1. Most of the
 * helpers change their argument in place, so the tests set the string again before a new case.
 */
#include <gtest/gtest.h>

#include "lib/strings.h"

namespace {

struct CleanCase {
    const char* line;
    const char* cleaned;
    // 1 only for a line with no characters or nothing but blanks; "abc" cleans to an empty text
    // too, yet has 0.
    int empty;
};

TEST(CleanNumberLine, TurnsDataLinesIntoCommaSeparatedNumbers) {
    // A run of separators becomes one comma, and none is left at the start or end, while commas
    // typed in the line are kept: "1,,2" stays and "1 2 ," ends in one. Only a small e passes as
    // an exponent letter, so the D of "1.5D3" splits the number.
    const CleanCase cases[] = {
        {"  20.000   1234", "20.000,1234", 0},
        {"20.0\t55", "20.0,55", 0},
        {"2theta=20.5 cps", "2,e,20.5", 0},  // the e of theta stays
        {"", "", 1},
        {"      ", "", 1},
        {",5", "5", 0},
        {"1,,2", "1,,2", 0},
        {"1 2 ,", "1,2,", 0},
        {"1 , 2", "1,2", 0},
        {"abc", "", 0},
        {"1e5 2", "1e5,2", 0},
        {"12:30", "12,30", 0},
        {"-1.5/2", "-1.5/2", 0},
        {"1.5D3", "1.5,3", 0},
        {"\t\t7\t", "7", 0},             // a tab is no blank: the line is not empty
        {"1\xB0 2", "1,2", 0},           // codes above 127 are separators
        {"+3 ;4", "+3,4", 0},
    };
    for (const CleanCase& c : cases) {
        std::string line = c.line;
        int empty = -1;
        lib::CleanNumberLine(line, empty);
        EXPECT_EQ(line, c.cleaned) << "line \"" << c.line << "\"";
        EXPECT_EQ(empty, c.empty) << "line \"" << c.line << "\"";
    }
}

TEST(FindSubstring, FindsFirstOccurrenceOfPatternText) {
    // The "=" is the fourth character; 0 is free to mean not found.
    EXPECT_EQ(lib::FindSubstring("DIR=C:\\data", "="), 4);
    EXPECT_EQ(lib::FindSubstring("abab", "ab"), 1);
    EXPECT_EQ(lib::FindSubstring("ab", "abc"), 0);
    EXPECT_EQ(lib::FindSubstring("abc", "x"), 0);
    EXPECT_EQ(lib::FindSubstring("abc", "   "), 1);  // a blank pattern is found at 1
    EXPECT_EQ(lib::FindSubstring("a=b   ", "=  "), 2);  // trailing blanks never count
    EXPECT_EQ(lib::FindSubstring("Abc", "a"), 0);       // case-sensitive
}

TEST(BlankRoutines, RemoveAndMoveBlanks) {
    std::string s = "1.23 ( 4)";
    lib::RemoveBlanks(s);
    EXPECT_EQ(s, "1.23(4)");
    s = "a";
    lib::RemoveBlanks(s);
    EXPECT_EQ(s, "a");

    s = "   abc";
    lib::LeftJustify(s);
    EXPECT_EQ(s, "abc");
    s = "    ";
    lib::LeftJustify(s);
    EXPECT_EQ(s, "");

    s = "abc";
    lib::RightJustify(s, 6);
    EXPECT_EQ(s, "   abc");
    s = " ab  ";
    // The field of 4 takes " ab " and its closing blank moves to the front.
    lib::RightJustify(s, 4);
    EXPECT_EQ(s, "  ab");
    s = "   ";
    lib::RightJustify(s, 6);
    EXPECT_EQ(s, "");
}

TEST(ExtractWord, TakesNthBlankSeparatedWordCutAfterParenthesis) {
    struct Case {
        int n;
        const char* text;
        const char* word;
    };
    // Word 0 is read as word 1, and a number past the last word gives an empty text. In "x(1)y"
    // the word ends at the parenthesis, so the y is lost.
    const Case cases[] = {
        {2, "P 21/c", "21/c"},  {3, "P 21/c", ""},        {1, "  P 21/c", "P"}, {0, "P 21/c", "P"},
        {2, "a  b", "b"},       {1, "x(1)y z", "x(1)"},   {2, "   ", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        lib::ExtractWord(c.n, s);
        EXPECT_EQ(s, c.word) << c.n << " of \"" << c.text << "\"";
    }
}

TEST(CaseRoutines, ChangeOnlyUnaccentedLatinLetters) {
    EXPECT_EQ(lib::UpcaseChar('a'), 'A');
    EXPECT_EQ(lib::UpcaseChar('z'), 'Z');
    EXPECT_EQ(lib::UpcaseChar('1'), '1');
    // Codes above 127 pass unchanged, whatever letter a code page gives them.
    EXPECT_EQ(lib::UpcaseChar('\xE9'), '\xE9');
    EXPECT_EQ(lib::LowcaseChar('Q'), 'q');
    EXPECT_EQ(lib::LowcaseChar('['), '[');

    // Only the first four characters are changed: the x in fifth place stays small.
    std::string key = "bkgrx";
    lib::UpcaseKey4(key);
    EXPECT_EQ(key, "BKGRx");
    key = "CeLL";
    lib::LowcaseKey4(key);
    EXPECT_EQ(key, "cell");
    std::string s = "p 21/c \xE4h";
    lib::UpcaseString(s);
    EXPECT_EQ(s, "P 21/C \xE4H");
    lib::LowcaseString(s);
    EXPECT_EQ(s, "p 21/c \xE4h");
}

TEST(FieldText, DropsTrailingBlanksAndCuts) {
    EXPECT_EQ(lib::fieldText("ab  "), "ab");
    EXPECT_EQ(lib::fieldText(" a\t"), " a\t");
    // The cut leaves "abc ", whose trailing blank then goes.
    EXPECT_EQ(lib::fitField("abc def", 4), "abc");
}

}  // namespace
