// The formatted input/output layer: writes, reads, records, units and hooks.
#include "platform/fmtio.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace fmt = platform::fmt;
using fmt::In;
using fmt::Out;

namespace {

// Each test starts with no hooks and no unit open.
class FmtIo : public ::testing::Test {
protected:
    // Hooks are cleared before CloseAll, so a close made here cannot reach a lambda whose captured
    // locals ended with an earlier test.
    void SetUp() override {
        fmt::SetHooks({});
        fmt::CloseAll();
        dir_ = testsupport::scratchPath("morvane_fmtio");
        std::filesystem::create_directories(dir_);
    }
    // Units are closed before the folder goes, so that no file of this test is still open when
    // remove_all runs.
    void TearDown() override {
        fmt::CloseAll();
        fmt::SetHooks({});
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode keeps CR and LF exactly as given, which the tests with mixed line ends depend
    // on. The temporary stream closes the file at the end of the statement, so a unit can open it
    // at once.
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // Binary again, so that line ends are compared byte for byte. A file that cannot be opened
    // gives an empty string, because the iterators then meet at the start.
    std::string readBytes(const std::string& name) const {
        std::ifstream f(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // Emptied with the folder after each test, so different tests can use the same file names,
    // such as in.txt.
    std::filesystem::path dir_;
};

// ---------------------------------------------------------------- output

struct WriteCase {
    // May come without its outer parentheses, as in "4f9.4", and may be empty.
    const char* format;
    // Each item carries its own kind: 5 is an integer and 5.0 a real, and a field takes only the
    // kind it is made for.
    std::vector<Out> values;
    const char* expected;  // records joined by "\n"
};

// Numbers and short texts stand at the right of their field. A number that does not fit becomes
// asterisks, while a text is cut: 1234 in i3 gives "***", but "abc" in a2 gives "ab".
TEST(FmtWrite, FieldsAndOverflow) {
    // An e field scales the number to a fraction below one: 123.456 is 0.1235 times 10 to the 3rd,
    // so "0.1235E+03". With 1.0e150 the exponent is 151, and the letter gives way to its third
    // digit. In "(i5.3)" the 3 is the least number of digits, so 7 becomes "007"; "(i4.0)" leaves
    // a zero blank, and i0 takes just the width the number needs.
    const WriteCase cases[] = {
        {"(f10.4,i8)", {12.3456f, 5}, "   12.3456       5"},
        {"(i5)", {-42}, "  -42"},
        {"(i3)", {1234}, "***"},
        {"(i2)", {-12}, "**"},
        {"(i5.3)", {7}, "  007"},
        {"(i4.0)", {0}, "    "},
        {"(i0)", {-305}, "-305"},
        {"(i12)", {1234567890123LL}, "************"},
        {"(i14)", {1234567890123LL}, " 1234567890123"},
        // The zero before the point: kept when there is room, dropped when not.
        {"(f6.4)", {0.5}, "0.5000"},
        {"(f5.4)", {0.5}, ".5000"},
        {"(f8.6)", {-0.001234}, "-.001234"},
        {"(f4.4)", {0.5}, "****"},
        {"(f5.2)", {123.456}, "*****"},
        {"(f6.2)", {123.456}, "123.46"},
        {"(f5.0)", {12.0}, "  12."},
        {"(f7.3)", {-1.0f}, " -1.000"},
        // Correct rounding of the exact binary value (2.675 is 2.67499999...; 0.125 a tie to even).
        {"(f5.2)", {2.675}, " 2.67"},
        {"(f5.2)", {0.125}, " 0.12"},
        {"(f5.2)", {0.375}, " 0.38"},
        {"(f12.3)", {1.0e7f}, "10000000.000"},
        {"(e15.4)", {123.456}, "     0.1235E+03"},
        {"(e10.3)", {-0.000123}, "-0.123E-03"},
        {"(e9.3)", {-0.000123}, "-.123E-03"},
        {"(e8.3)", {-0.000123}, "********"},
        {"(e12.4)", {0.0}, "  0.0000E+00"},
        {"(e12.4)", {1.0e150}, "  0.1000+151"},
        {"(d12.4)", {2.5}, "  0.2500D+01"},
        {"(e12.4e3)", {2.5}, " 0.2500E+001"},
        {"(a)", {"abc"}, "abc"},
        {"(a5)", {"abc"}, "  abc"},
        {"(a2)", {"abc"}, "ab"},
        {"(a)", {fmt::Padded("ab", 5)}, "ab   "},
        {"(a4)", {fmt::Padded("ab", 6)}, "ab  "},
        {"(a,'|')", {fmt::Padded("abcdefgh", 3)}, "abc|"},
    };
    // EXPECT lets the remaining rows run after a failing one, and the printed format tells which
    // row it was.
    for (const WriteCase& c : cases) {
        EXPECT_EQ(fmt::Format(c.format, c.values), c.expected) << c.format;
    }
}

// Not-a-number and the infinities: "NaN", "Infinity" (signed), "Inf" where
// the field is too narrow for the word, asterisks where even that is.
TEST(FmtWrite, NotANumberAndInfinities) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // "Infinity" takes eight columns and a minus sign one more, so -inf is written in full in f9.2
    // but as "-Inf" in f8.2.
    const float inf = std::numeric_limits<float>::infinity();
    const WriteCase cases[] = {
        {"(f10.3)", {nan}, "       NaN"},
        {"(f10.3)", {inf}, "  Infinity"},
        {"(f9.2)", {-inf}, "-Infinity"},
        {"(f8.2)", {-inf}, "    -Inf"},
        {"(f3.0)", {inf}, "Inf"},
        {"(f2.0)", {nan}, "**"},
        {"(e12.4)", {-inf}, "   -Infinity"},
        {"(e6.1)", {nan}, "   NaN"},
        {"(f8.2)", {static_cast<double>(-inf)}, "    -Inf"},
    };
    for (const WriteCase& c : cases) EXPECT_EQ(fmt::Format(c.format, c.values), c.expected) << c.format;
}

// A doubled quote inside a quoted text stands for one quote. A format without data fields is still
// written when the value list is empty.
TEST(FmtWrite, TextsGroupsSlashesAndReversion) {
    // Reversion traced for "(a,2(i2,i1))" with "x" and 1 to 6: the first record takes "x" and both
    // repeats, "x 12 34". Two items remain, so the format restarts at 2(i2,i1), not at the a, and
    // writes " 56"; the second repeat then finds no item and the statement ends.
    const WriteCase cases[] = {
        {"('it''s',\"q\"\"\")", {}, "it'sq\""},
        {"(' hit return to continue ')", {}, " hit return to continue "},
        {"(/' * ',a18,5x,a/)",
         {fmt::Padded("2024-01-05   10:30", 20), "Error getting current directory"},
         "\n * 2024-01-05   10:30     Error getting current directory\n"},
        {"(/' ',a/)", {"note"}, "\n note\n"},
        {"(f10.4,',',f10.4,',',f10.4,',')", {1.0f, 2.5f, -3.0f}, "    1.0000,    2.5000,   -3.0000,"},
        {"(a,f10.4,2i8)",
         {"pxcm,hres,hsize ", 1.0f, 4960, 210},
         "pxcm,hres,hsize     1.0000    4960     210"},
        {"(a,i5,a,i5,a)",
         {" No. of channels ", 4096, " ( ", 64, " records)"},
         " No. of channels  4096 (    64 records)"},
        {"6(a,f10.3)", {"x", 1.5, "y", -2.25}, "x     1.500y    -2.250"},
        {"4f9.4", {1.0, 2.0, 3.0, 4.0, 5.0}, "   1.0000   2.0000   3.0000   4.0000\n   5.0000"},
        {"(i2/i2)", {1, 2}, " 1\n 2"},
        {"(i2,2/i2)", {1, 2}, " 1\n\n 2"},
        {"(i2,3x,i2)", {1, 2}, " 1    2"},
        {"(i2,5x)", {1}, " 1"},  // blanks at the end of a record are not written
        {"(2x,i2)", {1}, "   1"},
        // The statement ends at the first data field with no item left.
        {"(i2,' a ',i2,' b')", {1}, " 1 a "},
        {"(i2,' a ',i2,' b')", {1, 2}, " 1 a  2 b"},
        {"(i3)", {1, 2, 3}, "  1\n  2\n  3"},
        // Reversion: a new record from the last top-level group with its repeat count.
        {"(a,2(i2),'|')", {"x", 1, 2, 3, 4, 5}, "x 1 2|\n 3 4|\n 5"},
        {"(a,2(i2,i1))", {"x", 1, 2, 3, 4, 5, 6}, "x 12 34\n 56"},
        {"(i2,:,' more')", {1}, " 1"},
        {"(2(i1,'-'),i2)", {1, 2, 3}, "1-2- 3"},
        {"", {}, ""},
    };
    // Format puts "\n" between records and none after the last. In "(/' ',a/)" the first slash
    // ends an empty record and the last one opens another, so "note" gives three records, "\n
    // note\n".
    for (const WriteCase& c : cases) {
        EXPECT_EQ(fmt::Format(c.format, c.values), c.expected) << c.format;
    }
}

TEST(FmtWrite, RecordOfSevenReals) {
    // The items fill the fields in turn: four integers for 4i4, then 1.25 and 2.5 for 2f9.1. 1.25
    // lies exactly halfway and rounds to the even digit, 1.2. Only one item is left for 6f9.4, so
    // five of its repeats stay unused.
    const std::vector<Out> v = {1, -2, 3, 4, 1.25f, 2.5f, 0.123456f, 9.5f, 0.5f, 0.25f, 1.0f};
    std::string s = fmt::Format("(4i4,2f9.1,f9.5,f9.1,2f9.5,6f9.4)", v);
    EXPECT_EQ(s, "   1  -2   3   4      1.2      2.5  0.12346      9.5  0.50000  0.25000   1.0000");
}

TEST(FmtWrite, BadFormatsAndKindsAreErrors) {
    // One string serves all the calls. The comparison below sees only the text of the call just
    // before it, so WriteText replaces what the string held and does not append.
    std::string out;
    // The second argument is the record's length; 0 sets no limit on it.
    EXPECT_EQ(fmt::WriteText(out, 0, "(q5)", {1}), fmt::Error);
    EXPECT_EQ(fmt::WriteText(out, 0, "(f10)", {1.0}), fmt::Error);
    EXPECT_EQ(fmt::WriteText(out, 0, "(i5", {1}), fmt::Error);
    EXPECT_EQ(fmt::WriteText(out, 0, "('abc)", {}), fmt::Error);
    // Going round this format again would never use up the item, so a format without a data field
    // cannot be allowed to revert.
    EXPECT_EQ(fmt::WriteText(out, 0, "('x')", {1}), fmt::Error);  // no field for the item
    // The integer 2 is not converted for f5.1. The statement fails, and the five columns of that
    // field are filled with asterisks after the "  1" already made.
    EXPECT_EQ(fmt::WriteText(out, 0, "(i3,f5.1)", {1, 2}), fmt::Error);
    EXPECT_EQ(out, "  1*****");  // what was made is kept, the bad field marked
    // Kinds are not converted in the other directions either: a real does not go into an a field,
    // nor a text into an i field.
    EXPECT_EQ(fmt::WriteText(out, 0, "(a)", {2.0}), fmt::Error);
    EXPECT_EQ(fmt::WriteText(out, 0, "(i4)", {"x"}), fmt::Error);
}

TEST(FmtWrite, FreeFormat) {
    std::string out;
    ASSERT_EQ(fmt::WriteText(out, 0, "(i1)", {1}), fmt::Ok);
    std::vector<std::string> records;
    // The view is copied into a string, because the records are compared only after the statements
    // that lent them have ended.
    fmt::SetHooks({.writeConsoleText = [&](int, std::string_view t) { records.emplace_back(t); }});
    fmt::WriteFree(fmt::Console, {"error code = ", 5});
    fmt::WriteFree(fmt::Console, {-7, 1.5f, 0.1, "x", 12345678.0f, 1.0e-5f, 1.0e10f, 0LL});
    fmt::WriteFree(fmt::Console, {});
    // The hook refers to the local records vector and this test has no fixture to clear it, so it
    // must be removed here.
    fmt::SetHooks({});
    ASSERT_EQ(records.size(), 3u);
    // A record starts with one blank. The text brings its own blank at the end, and the integer is
    // set in twelve columns, so eleven more blanks stand before the 5.
    EXPECT_EQ(records[0], " error code =            5\r\n");
    // A float is written with nine significant digits and a double with seventeen, enough for each
    // to be read back unchanged. That is why 1.0e-5f shows as 9.99999975E-06, the float nearest to
    // it, and 0.1 as 0.10000000000000001.
    EXPECT_EQ(records[1],
              "           -7      1.50000000      0.10000000000000001 x      12345678.0  "
              "9.99999975E-06  1.00000000E+10                    0\r\n");
    // An empty list still writes a record, holding only the leading blank.
    EXPECT_EQ(records[2], " \r\n");
}

// ---------------------------------------------------------------- input

struct RealReadCase {
    const char* format;
    const char* text;
    int status;
    // Compared only when the status is Ok; in the Error rows the 0 just fills the place.
    double expected;
};

TEST(FmtRead, RealFields) {
    // Without a point in the text, the format's decimals set one: "1234567" in f10.6 is 1.234567
    // and "10" is 0.00001, while "2.5" keeps its own point. The exponent comes after that: "12e2"
    // in f10.2 is 0.12 times 100, thus 12. A sign alone can start the exponent, so "1.5+3" is
    // 1500.
    const RealReadCase cases[] = {
        {"(f10.6)", "1234567", fmt::Ok, 1.234567},
        {"(f15.0)", "1234567", fmt::Ok, 1234567},
        {"(f10.6)", "10", fmt::Ok, 0.00001},
        {"(f10.6)", "2.5", fmt::Ok, 2.5},
        {"(f10.2)", "-1 2 3", fmt::Ok, -1.23},  // blanks ignored
        {"(f10.0)", "", fmt::Ok, 0},
        {"(f10.0)", "          ", fmt::Ok, 0},
        {"(f5.0)", "12345678", fmt::Ok, 12345},  // the field ends at its width
        {"(f10.0)", "1.5e3", fmt::Ok, 1500},
        {"(f10.0)", "1.5E3", fmt::Ok, 1500},
        {"(f10.0)", "1.5d-2", fmt::Ok, 0.015},
        {"(f10.0)", "1.5D+2", fmt::Ok, 150},
        {"(f10.0)", "1.5+3", fmt::Ok, 1500},
        {"(f10.0)", "-2.5-1", fmt::Ok, -0.25},
        {"(e15.0)", "  .5E 1", fmt::Ok, 5},
        {"(f10.2)", "12e2", fmt::Ok, 12},  // implied decimals apply before the exponent
        {"(f10.0)", "+.5", fmt::Ok, 0.5},
        {"(f10.0)", "7.,", fmt::Ok, 7},
        {"(f10.0)", "1e-400", fmt::Ok, 0},  // underflow reads as 0
        {"(f10.0)", "1e400", fmt::Error, 0},
        {"(f10.0)", "abc", fmt::Error, 0},
        {"(f10.0)", "1.2.3", fmt::Error, 0},
        {"(f10.0)", "1.5e", fmt::Error, 0},
        {"(f10.0)", "12a", fmt::Error, 0},
        {"(f10.0)", "-", fmt::Error, 0},
        {"(f10.0)", "1\t2", fmt::Error, 0},
    };
    for (const RealReadCase& c : cases) {
        // No row expects -99, so a read that reports Ok without storing anything fails the
        // comparison below.
        double v = -99;
        EXPECT_EQ(fmt::ReadText(c.text, c.format, {v}), c.status) << c.format << " " << c.text;
        if (c.status == fmt::Ok) {
            // This comparison allows four units in the last place. Exact rounding is checked in
            // the next test, which compares floats with EXPECT_EQ.
            EXPECT_DOUBLE_EQ(v, c.expected) << c.format << " " << c.text;
        }
    }
}

TEST(FmtRead, FloatsRoundOnceFromTheDecimalText) {
    float f = 0;
    ASSERT_EQ(fmt::ReadText("0.1", "(f10.0)", {f}), fmt::Ok);
    EXPECT_EQ(f, 0.1f);
    ASSERT_EQ(fmt::ReadText("1234567", "(f10.6)", {f}), fmt::Ok);
    // The implied point must give the float nearest to 1.234567, just as if the point had been
    // written in the text.
    EXPECT_EQ(f, 1.234567f);
    // Just above the tie between 16777216 and 16777218: a detour through the
    // double 16777217 would tie and round to even, 16777216.
    ASSERT_EQ(fmt::ReadText("16777217.000000001", "(f20.0)", {f}), fmt::Ok);
    EXPECT_EQ(f, 16777218.0f);
}

TEST(FmtRead, IntegerFields) {
    struct Case {
        const char* format;
        const char* text;
        int status;
        int expected;
    };
    // Blanks inside a field are skipped, so " - 4 2" over six columns is -42, and a field with
    // nothing in it is 0. A point, an exponent, a lone sign or a second sign makes the field an
    // error; the value is not cut down to the part that could be read.
    const Case cases[] = {
        {"(i5)", "   42", fmt::Ok, 42},
        {"(i5)", " - 4 2", fmt::Ok, -4},  // five columns: " - 4 " is -4
        {"(i6)", " - 4 2", fmt::Ok, -42},
        {"(i5)", "", fmt::Ok, 0},
        {"(i12)", "2147483647", fmt::Ok, 2147483647},
        {"(i12)", "-2147483648", fmt::Ok, -2147483647 - 1},
        {"(i12)", "2147483648", fmt::Error, 0},
        {"(i12)", "99999999999999999999", fmt::Error, 0},
        {"(i5)", "12.5", fmt::Error, 0},
        {"(i5)", "1e3", fmt::Error, 0},
        {"(i5)", "+", fmt::Error, 0},
        {"(i5)", "1-2", fmt::Error, 0},
    };
    for (const Case& c : cases) {
        int v = -99;
        EXPECT_EQ(fmt::ReadText(c.text, c.format, {v}), c.status) << c.format << " '" << c.text << "'";
        if (c.status == fmt::Ok) {
            EXPECT_EQ(v, c.expected) << c.format << " '" << c.text << "'";
        }
    }
    // The range follows the item and not the field: a long long takes values that the int above
    // refuses. The lowest value must be read although its digits, without the sign, are one more
    // than the largest positive value; the same digits without the minus are an error.
    long long big = 0;
    ASSERT_EQ(fmt::ReadText("-9223372036854775808", "(i20)", {big}), fmt::Ok);
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_EQ(fmt::ReadText("9223372036854775808", "(i20)", {big}), fmt::Error);
}

TEST(FmtRead, CommasEndFieldsAndRepeats) {
    float a = -1, b = -1, c = -1;
    // The comma ends the first field after six of its fifteen columns, and the second field starts
    // right after the comma.
    ASSERT_EQ(fmt::ReadText("20.000,1234", "(2f15.0)", {a, b}), fmt::Ok);
    EXPECT_EQ(a, 20.0f);
    EXPECT_EQ(b, 1234.0f);
    ASSERT_EQ(fmt::ReadText("1.5,,3", "(3f8.0)", {a, b, c}), fmt::Ok);  // an empty field reads 0
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 3.0f);
    // Fixed columns when no comma cuts them; a short record is padded with blanks.
    float v[4] = {-1, -1, -1, -1};
    // Three fields of nine columns use up the 27 characters. The fourth lies wholly in the padding
    // and reads 0, so v[3] does not keep its -1.
    ASSERT_EQ(fmt::ReadText("   1.0000   2.0000   3.5000", "4f9.4", {v[0], v[1], v[2], v[3]}), fmt::Ok);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.5f);
    EXPECT_EQ(v[3], 0.0f);
    int n = -1, m = -1;
    ASSERT_EQ(fmt::ReadText("12.5,7", "(f15.0,i15)", {a, n}), fmt::Ok);
    EXPECT_EQ(a, 12.5f);
    EXPECT_EQ(n, 7);
    // The i15 field refuses "7.5" and does not cut it to 7.
    EXPECT_EQ(fmt::ReadText("12.5,7.5", "(f15.0,i15)", {a, n}), fmt::Error);
    // 15x passes over its columns without looking at them. The first f10.0 then takes "   10.5   "
    // and the second the four characters left, padded with blanks.
    ASSERT_EQ(fmt::ReadText("xxxxxxxxxxxxxxx   10.5   20.5", "(15x,2f10.0)", {a, b}), fmt::Ok);
    EXPECT_EQ(a, 10.5f);
    EXPECT_EQ(b, 20.5f);
    std::string s1, s2;
    // The fields alternate by columns: "ab", "     1.5", "cd", "   -2.25". Four items use two of
    // the six repeats, and the statement ends there without asking for more of the record.
    ASSERT_EQ(fmt::ReadText("ab     1.5cd   -2.25", "6(a2,f8.3)", {{s1, 10}, a, {s2, 10}, b}), fmt::Ok);
    EXPECT_EQ(s1, "ab");
    EXPECT_EQ(s2, "cd");
    EXPECT_EQ(b, -2.25f);
    ASSERT_EQ(fmt::ReadText("LATT, 3, 4", "(a4,2i5)", {{s1, 4}, n, m}), fmt::Ok);
    EXPECT_EQ(s1, "LATT");
    EXPECT_EQ(n, 0);  // the comma right after the text ends the first field at once
    // The second i5 takes " 3" up to the next comma. The 4 stays unread, because the list is used
    // up.
    EXPECT_EQ(m, 3);
}

TEST(FmtRead, TextPlaces) {
    std::string s;
    // The number beside the string is the length of the place to fill. An a field without a width
    // takes that length, here the first four characters; with a bare string, as in the next read,
    // it takes the rest of the record and drops the blanks at the end.
    ASSERT_EQ(fmt::ReadText("abcdef  ", "(a)", {{s, 4}}), fmt::Ok);
    EXPECT_EQ(s, "abcd");
    ASSERT_EQ(fmt::ReadText("abcdef  ", "(a)", {s}), fmt::Ok);
    EXPECT_EQ(s, "abcdef");
    ASSERT_EQ(fmt::ReadText("abcdefghijkl", "(a10)", {{s, 4}}), fmt::Ok);  // the field's last 4
    EXPECT_EQ(s, "ghij");
    ASSERT_EQ(fmt::ReadText("abcdef", "(a10)", {{s, 4}}), fmt::Ok);  // "abcdef    ": blanks
    EXPECT_EQ(s, "");
    // A field narrower than its place gives just its own characters; the string is not filled up
    // with blanks to eight.
    ASSERT_EQ(fmt::ReadText("abcdef", "(a3)", {{s, 8}}), fmt::Ok);
    EXPECT_EQ(s, "abc");
    ASSERT_EQ(fmt::ReadText("ab", "(a)", {{s, 80}}), fmt::Ok);
    EXPECT_EQ(s, "ab");
    int n = 0;
    // Kinds are checked on reading too: an a field does not fill an integer, nor an i field a
    // string.
    EXPECT_EQ(fmt::ReadText("ab", "(a)", {n}), fmt::Error);
    EXPECT_EQ(fmt::ReadText("12", "(i2)", {s}), fmt::Error);
}

TEST(FmtRead, FreeFormat) {
    int n = -1;
    float a = -1, b = -1, c = -1;
    std::string s;
    // Blanks, a comma, or a comma with blanks around it each count as one separator, so no null
    // value arises between 10 and 2.5e1.
    ASSERT_EQ(fmt::ReadTextFree("  10, 2.5e1  abc", {a, b, s}), fmt::Ok);
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(b, 25.0f);
    EXPECT_EQ(s, "abc");
    a = b = c = -1;
    ASSERT_EQ(fmt::ReadTextFree("1,,3", {a, b, c}), fmt::Ok);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, -1.0f);  // a null value leaves the item as it was
    EXPECT_EQ(c, 3.0f);
    a = b = c = -1;
    // The slash ends the statement with Ok: b and c keep what they had, and the 8 and 9 are not
    // read.
    ASSERT_EQ(fmt::ReadTextFree("7 / 8 9", {a, b, c}), fmt::Ok);
    EXPECT_EQ(a, 7.0f);
    EXPECT_EQ(b, -1.0f);
    // "2*4.5" stands for 4.5 given twice, so it fills a and b, and the 6 goes to c.
    ASSERT_EQ(fmt::ReadTextFree("2*4.5 6", {a, b, c}), fmt::Ok);
    EXPECT_EQ(b, 4.5f);
    EXPECT_EQ(c, 6.0f);
    // Within quotes, blanks and commas belong to the text and do not separate values.
    ASSERT_EQ(fmt::ReadTextFree("'a b, c' 5", {s, n}), fmt::Ok);
    EXPECT_EQ(s, "a b, c");
    EXPECT_EQ(n, 5);
    EXPECT_EQ(fmt::ReadTextFree("12.5", {n}), fmt::Error);
    EXPECT_EQ(fmt::ReadTextFree("x", {a}), fmt::Error);
    // Running out of text gives End, whereas the slash above stops early with Ok.
    EXPECT_EQ(fmt::ReadTextFree("1 2", {a, b, c}), fmt::End);  // the text ends before the list
    EXPECT_EQ(fmt::ReadTextFree("", {a}), fmt::End);
}

TEST(FmtRead, InternalRecordsEndAtOne) {
    int a = 0, b = 0;
    // An internal text is a single record, so a slash that asks for another one meets the end on
    // reading. On writing, further down, the same need is an Error.
    EXPECT_EQ(fmt::ReadText("1", "(i2/i2)", {a, b}), fmt::End);
    EXPECT_EQ(fmt::ReadText("1 2", "(i2)", {a, b}), fmt::End);  // reversion needs a second record
    std::string out = "old";
    // The record length is 5, so the six digits do not fit. The first five are kept, and they
    // replace "old" even though the statement failed.
    EXPECT_EQ(fmt::WriteText(out, 5, "(i6)", {123456}), fmt::Error);
    EXPECT_EQ(out, "12345");
    // The record before the slash is kept; only the second one has no place to go.
    EXPECT_EQ(fmt::WriteText(out, 0, "(i2/i2)", {1, 2}), fmt::Error);
    EXPECT_EQ(out, " 1");
    // 5x only moves the position. Nothing is written after it, so the text stays "abc" and is
    // filled up neither to eight characters nor to the record length of 20.
    ASSERT_EQ(fmt::WriteText(out, 20, "(a,5x)", {"abc"}), fmt::Ok);
    EXPECT_EQ(out, "abc");
    ASSERT_EQ(fmt::WriteText(out, 20, "(a6)", {"abc"}), fmt::Ok);
    EXPECT_EQ(out, "   abc");
}

// ---------------------------------------------------------------- files

TEST_F(FmtIo, FileRecordsEndWithCrLf) {
    ASSERT_EQ(fmt::Open(7, path("out.txt"), fmt::Mode::Write), fmt::Ok);
    EXPECT_EQ(fmt::Write(7, "(f10.4,i8)", {12.3456f, 5}), fmt::Ok);
    EXPECT_EQ(fmt::Write(7, "(i2/i2)", {1, 2}), fmt::Ok);
    EXPECT_EQ(fmt::WriteLine(7, ""), fmt::Ok);
    EXPECT_EQ(fmt::WriteFree(7, {"n =", 3}), fmt::Ok);
    // The unit is open, but for writing only. The refused read leaves the file as it was, as the
    // bytes compared below show.
    EXPECT_EQ(fmt::Read(7, "(i2)", {}), fmt::Error);  // not open for reading
    // Closing first makes the comparison independent of whether the unit holds back some of its
    // output.
    ASSERT_EQ(fmt::Close(7), fmt::Ok);
    EXPECT_EQ(readBytes("out.txt"), "   12.3456       5\r\n 1\r\n 2\r\n\r\n n =           3\r\n");

    ASSERT_EQ(fmt::Open(7, path("out.txt"), fmt::Mode::Append), fmt::Ok);
    EXPECT_EQ(fmt::WriteLine(7, "more"), fmt::Ok);
    ASSERT_EQ(fmt::Close(7), fmt::Ok);
    // The first session wrote 20 + 4 + 4 + 2 + 18 = 48 bytes, CR LF included, so the rest is what
    // Append added.
    EXPECT_EQ(readBytes("out.txt").substr(48), "more\r\n");
    // Append needs a file that is already there, and Write, on the next line, does not create
    // missing folders.
    EXPECT_EQ(fmt::Open(7, path("missing.txt"), fmt::Mode::Append), fmt::Error);
    EXPECT_EQ(fmt::Open(7, path("no/such/dir.txt"), fmt::Mode::Write), fmt::Error);
}

TEST_F(FmtIo, AReplacementWithAFailedStatementKeepsTheOldFile) {
    ASSERT_EQ(fmt::Open(7, path("kept.txt"), fmt::Mode::Write), fmt::Ok);
    ASSERT_EQ(fmt::WriteLine(7, "old"), fmt::Ok);
    ASSERT_EQ(fmt::Close(7), fmt::Ok);
    // The old text must outlive this Open, because only Close settles whether the new text takes
    // its place.
    ASSERT_EQ(fmt::Open(7, path("kept.txt"), fmt::Mode::Replace), fmt::Ok);
    EXPECT_EQ(fmt::WriteLine(7, "new"), fmt::Ok);
    EXPECT_EQ(fmt::Write(7, "(i3,f5.1)", {1, 2}), fmt::Error);  // an item of the wrong kind
    // One failed statement spoils the whole replacement: Close reports it, and the good line "new"
    // is dropped as well.
    EXPECT_EQ(fmt::Close(7), fmt::Error);
    EXPECT_EQ(readBytes("kept.txt"), "old\r\n");
    // A file unit of another mode writes what it made, as before.
    ASSERT_EQ(fmt::Open(7, path("plain.txt"), fmt::Mode::Write), fmt::Ok);
    EXPECT_EQ(fmt::Write(7, "(i3,f5.1)", {1, 2}), fmt::Error);
    EXPECT_EQ(fmt::Close(7), fmt::Ok);
}

// A replacement keeps the old file's permissions, writes through a link to
// the file it names and leaves nothing beside the target, whether it is put
// in place, refused by a failed statement or abandoned.
TEST_F(FmtIo, AReplacementTakesThePlaceOfTheFileItNames) {
    namespace fs = std::filesystem;
    writeBytes("data.txt", "old\r\n");
    // An uncommon set of permissions, so that a replacement which did not carry them over would be
    // likely to show.
    fs::permissions(path("data.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(path("data.txt"), path("link.txt"));
    // The names are sorted because a directory iterator gives them in no set order. A working file
    // left beside the target would appear as an extra name.
    const auto folderEntries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken once both the file and its link exist, so any later difference comes from the
    // replacements.
    const std::vector<std::string> before = folderEntries();

    // Opened through the link. If the new file simply took over the name it was given, link.txt
    // would become a plain file and data.txt would still say "old".
    ASSERT_EQ(fmt::Open(7, path("link.txt"), fmt::Mode::Replace), fmt::Ok);
    EXPECT_EQ(fmt::WriteLine(7, "new"), fmt::Ok);
    ASSERT_EQ(fmt::Close(7), fmt::Ok);
    EXPECT_EQ(readBytes("data.txt"), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    // The mask keeps the read, write and execute bits of owner, group and others, and leaves
    // special bits out of the comparison.
    EXPECT_EQ(fs::status(path("data.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folderEntries(), before);

    ASSERT_EQ(fmt::Open(7, path("data.txt"), fmt::Mode::Replace), fmt::Ok);
    EXPECT_EQ(fmt::WriteLine(7, "lost"), fmt::Ok);
    // Abandon closes the unit without putting the new text in place, although no statement on it
    // has failed.
    fmt::Abandon(7);
    EXPECT_EQ(readBytes("data.txt"), "new\r\n");
    EXPECT_EQ(folderEntries(), before);
}

TEST_F(FmtIo, LinesEndAtLfWithTheCrDropped) {
    // Six records with mixed line ends: "first line  ", "2.5,3", two empty ones, "  7   8" and
    // "last", which has no line end.
    writeBytes("in.txt", "first line  \r\n2.5,3\n\r\n\n  7   8\r\nlast");
    ASSERT_EQ(fmt::Open(3, path("in.txt"), fmt::Mode::Read), fmt::Ok);
    std::string line;
    // The limit of 5 cuts only what is handed over. The whole record is used up, so the next read
    // starts at "2.5,3" and not at " line".
    ASSERT_EQ(fmt::ReadLine(3, line, 5), fmt::Ok);
    EXPECT_EQ(line, "first");
    float a = 0, b = 0;
    ASSERT_EQ(fmt::Read(3, "(2f15.0)", {a, b}), fmt::Ok);
    EXPECT_EQ(a, 2.5f);
    EXPECT_EQ(b, 3.0f);
    // Two empty records, then "  7   8": a slash reads the next record.
    int i = -1, j = -1, k = -1;
    ASSERT_EQ(fmt::Read(3, "(i4/i4)", {i, j}), fmt::Ok);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 0);
    ASSERT_EQ(fmt::ReadFree(3, {i, j}), fmt::Ok);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(j, 8);
    ASSERT_EQ(fmt::ReadLine(3, line), fmt::Ok);  // a last line without LF is a record
    EXPECT_EQ(line, "last");
    // The end is not passed by reading on: the formatted read that follows gets End again.
    EXPECT_EQ(fmt::ReadLine(3, line), fmt::End);
    EXPECT_EQ(fmt::Read(3, "(i4)", {k}), fmt::End);
    EXPECT_EQ(fmt::Write(3, "(i4)", {k}), fmt::Error);  // not open for writing
    EXPECT_EQ(fmt::Close(3), fmt::Ok);
    EXPECT_EQ(fmt::Close(3), fmt::Error);
    EXPECT_EQ(fmt::Read(3, "(i4)", {k}), fmt::Error);  // not open
    EXPECT_EQ(fmt::Open(3, path("missing.txt"), fmt::Mode::Read), fmt::Error);
    // A failed Open leaves the unit closed.
    EXPECT_FALSE(fmt::IsOpen(3));
}

TEST_F(FmtIo, ErrorIsNotEndAndReadingGoesOn) {
    writeBytes("in.txt", "1.0\nabc\n3.0\n");
    ASSERT_EQ(fmt::Open(1, path("in.txt"), fmt::Mode::Read), fmt::Ok);
    float v = 0;
    EXPECT_EQ(fmt::Read(1, "(f10.0)", {v}), fmt::Ok);
    // The bad record is used up by the failing read, so the next one gets "3.0". If it stayed in
    // place, a caller that goes on after errors would meet it again without end.
    EXPECT_EQ(fmt::Read(1, "(f10.0)", {v}), fmt::Error);
    EXPECT_EQ(fmt::Read(1, "(f10.0)", {v}), fmt::Ok);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(fmt::Read(1, "(f10.0)", {v}), fmt::End);
}

TEST_F(FmtIo, ReopeningAUnitClosesTheOldFile) {
    writeBytes("a.txt", "a\n");
    writeBytes("b.txt", "b\n");
    ASSERT_EQ(fmt::Open(2, path("a.txt"), fmt::Mode::Read), fmt::Ok);
    // There is no Close in between: the unit drops a.txt, and the line read next comes from b.txt.
    ASSERT_EQ(fmt::Open(2, path("b.txt"), fmt::Mode::Read), fmt::Ok);
    std::string line;
    ASSERT_EQ(fmt::ReadLine(2, line), fmt::Ok);
    EXPECT_EQ(line, "b");
    // Negative numbers are console units, such as -1 and -3 in the next test, so no file can be
    // opened on one.
    EXPECT_EQ(fmt::Open(-1, path("a.txt"), fmt::Mode::Read), fmt::Error);
}

// ---------------------------------------------------------------- console units and hooks

TEST_F(FmtIo, ConsoleRecordsReachTheWriteHook) {
    std::vector<std::pair<int, std::string>> calls;
    fmt::SetHooks({.writeConsoleText = [&](int unit, std::string_view t) { calls.emplace_back(unit, t); }});
    EXPECT_EQ(fmt::Write(fmt::Console, "(a,i3)", {"n=", 5}), fmt::Ok);
    EXPECT_EQ(fmt::Write(fmt::StdErr, "(/' * ',a/)", {"msg"}), fmt::Ok);
    // The first format makes one record. The second makes three, as its slashes put an empty
    // record before and after " * msg".
    ASSERT_EQ(calls.size(), 4u);  // one call per record
    EXPECT_EQ(calls[0], std::make_pair(-1, std::string("n=  5\r\n")));
    EXPECT_EQ(calls[1], std::make_pair(-3, std::string("\r\n")));
    EXPECT_EQ(calls[2], std::make_pair(-3, std::string(" * msg\r\n")));
    EXPECT_EQ(calls[3], std::make_pair(-3, std::string("\r\n")));
}

TEST_F(FmtIo, ConsoleReadsTakeTheReadHookLine) {
    std::vector<int> units;
    std::vector<std::string> typed = {"12  3.5\r\n", "\r\n", "hello\r\n"};
    // Hands out the typed lines in order. The vector must not be empty when this is called, so the
    // test may make only three console reads before it removes the hook.
    fmt::SetHooks({.readConsoleLine = [&](int unit) {
        units.push_back(unit);
        std::string t = typed.front();
        typed.erase(typed.begin());
        return t;
    }});
    int n = 0;
    float x = 0;
    ASSERT_EQ(fmt::ReadFree(fmt::Console, {n, x}), fmt::Ok);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(x, 3.5f);
    // Starts with some text, so that the empty line is seen to replace it.
    std::string line = "x";
    ASSERT_EQ(fmt::ReadLine(fmt::Console, line), fmt::Ok);
    EXPECT_EQ(line, "");
    // Units other than Console reach the hook too, each with its own number. The place of three
    // characters takes "hel" out of "hello".
    ASSERT_EQ(fmt::Read(-5, "(a)", {{line, 3}}), fmt::Ok);
    EXPECT_EQ(line, "hel");
    EXPECT_EQ(units, (std::vector<int>{-1, -1, -5}));
    fmt::SetHooks({});
    EXPECT_EQ(fmt::ReadLine(fmt::Console, line), fmt::End);  // no console to read from
}

TEST_F(FmtIo, EveryStatementPumpsFirst) {
    int pumps = 0;
    fmt::SetHooks({.pump = [&] { ++pumps; }});
    int n = 0;
    std::string s;
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The order matters: three records are written to p.txt and the unit is closed before the file
    // is opened again and read by three statements. The statuses are ignored, since only the pump
    // count is tested.
    const std::vector<Step> steps = {
        {"open", [&] { fmt::Open(4, path("p.txt"), fmt::Mode::Write); }},
        {"write", [&] { fmt::Write(4, "(i3)", {1}); }},
        {"free write", [&] { fmt::WriteFree(4, {1}); }},
        {"write line", [&] { fmt::WriteLine(4, "x"); }},
        {"close", [&] { fmt::Close(4); }},
        {"open for reading", [&] { fmt::Open(4, path("p.txt"), fmt::Mode::Read); }},
        {"read", [&] { fmt::Read(4, "(i3)", {n}); }},
        {"free read", [&] { fmt::ReadFree(4, {n}); }},
        {"read line", [&] { fmt::ReadLine(4, s); }},
        {"console write", [&] { fmt::Write(fmt::Console, "(i3)", {1}); }},
        {"internal read", [&] { fmt::ReadText("1", "(i3)", {n}); }},
        {"internal free read", [&] { fmt::ReadTextFree("1", {n}); }},
        {"internal write", [&] { fmt::WriteText(s, 0, "(i3)", {1}); }},
        {"format", [&] { fmt::Format("(i3)", {1}); }},
        {"failing read", [&] { fmt::Read(9, "(i3)", {n}); }},
    };
    // Exactly one pump is expected for each step. That also holds for a statement that fails, such
    // as the read on unit 9, which is not open.
    for (const Step& step : steps) {
        int before = pumps;
        step.run();
        EXPECT_EQ(pumps, before + 1) << step.what;
    }
}

TEST_F(FmtIo, WindowUnitsUseTheOpenCloseAndConsoleHooks) {
    std::vector<std::string> log;
    fmt::SetHooks({
        .readConsoleLine = [&](int unit) { return "typed on " + std::to_string(unit) + "\r\n"; },
        .writeConsoleText =
            [&](int unit, std::string_view t) { log.push_back(std::to_string(unit) + ":" + std::string(t)); },
        .openConsoleWindow =
            [&](int unit, const std::string& name, const std::string& access) {
                log.push_back("open " + std::to_string(unit) + " " + name + " " + access);
                // A result other than 0 refuses the window, and Open turns that into Error.
                return name == "refused" ? 1 : 0;
            },
        .closeConsole =
            [&](int unit) {
                log.push_back("close " + std::to_string(unit));
                return 0;
            },
    });
    // The fourth argument sends this Open to the window hook instead of to a file, and it arrives
    // there whole, sizes included.
    ASSERT_EQ(fmt::Open(12, "Results", fmt::Mode::Write, "WINDOW,640,480"), fmt::Ok);
    EXPECT_EQ(fmt::Write(12, "(i3)", {7}), fmt::Ok);
    std::string line;
    // The unit was opened with Mode::Write, yet it can be read: a window unit takes its lines from
    // the console hook.
    ASSERT_EQ(fmt::ReadLine(12, line), fmt::Ok);
    EXPECT_EQ(line, "typed on 12");
    EXPECT_EQ(fmt::Close(12), fmt::Ok);
    EXPECT_EQ(fmt::Open(13, "refused", fmt::Mode::Write, "WINDOW"), fmt::Error);
    // There is no "close 13", because a refused window leaves nothing to close. The line read
    // leaves no entry, as its hook does not log.
    EXPECT_EQ(log, (std::vector<std::string>{"open 12 Results WINDOW,640,480", "12:  7\r\n", "close 12",
                                             "open 13 refused WINDOW"}));
}

// ---------------------------------------------------------------- the stop

TEST(FmtStop, WritesTheTextCallsTheExitHookTwiceAndEndsWithZero) {
    // The threadsafe style starts the test program afresh for the child process, which avoids
    // going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Stop ends the process, so it runs in a child whose stderr is matched against the pattern.
    // The hooks write there to show the order: the text on unit -3, then two runs of the message
    // loop. Hooks set in the child do not touch this process.
    EXPECT_EXIT(
        {
            fmt::SetHooks({
                .writeConsoleText =
                    [](int unit, std::string_view t) {
                        // The length is passed along because a string_view need not end with a
                        // zero byte.
                        std::fprintf(stderr, "[%d %.*s]", unit, int(t.size()), t.data());
                    },
                .runMessageLoop = [] { std::fprintf(stderr, "<loop>"); },
            });
            fmt::Stop("bye");
        },
        ::testing::ExitedWithCode(0), "\\[-3 bye\r\n\\]<loop><loop>");
}

// Returns in the ordinary way, so that ending the process is left to StartProgram.
void mainProgramThatReturns() {
    fmt::WriteLine(fmt::Console, "main ran");
}

TEST(FmtStop, AMainProgramThatReturnsStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fmt::SetHooks({
                .writeConsoleText =
                    [](int, std::string_view t) { std::fprintf(stderr, "%.*s", int(t.size()), t.data()); },
                .runMessageLoop = [] { std::fprintf(stderr, "<loop>"); },
            });
            fmt::StartProgram(mainProgramThatReturns);
        },
        ::testing::ExitedWithCode(0), "main ran\r\n<loop><loop>");
}

}  // namespace
