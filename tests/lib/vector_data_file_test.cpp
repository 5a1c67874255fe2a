/*
 * Checks the readers and writers of scan vector files by putting small files into a scratch
 * folder, reading them back and comparing the returned point count, the values and the start, step
 * and end. Each read fills the same fixture vector and range fields, so within a test they carry
 * over from one call to the next. Failed reads return 0, and the tests of failing files also
 * compare the whole list of console messages, which makes the order of the calls part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/vector_data_file.h"
#include "platform/fmtio.h"
#include "scratch_files.h"

namespace {

namespace fs = std::filesystem;
namespace fmt = platform::fmt;

class VectorDataFileTest : public testsupport::ScratchFilesTest {
protected:
    lib::ScanVector v_;
    // Starting at -1 makes a range that was never filled in fail the first comparison.
    float first_ = -1, step_ = -1, last_ = -1;
};

TEST_F(VectorDataFileTest, IntegerVectorFileRoundTrips) {
    lib::ScanVector out;
    // Gives 100.5, 201, 301.5, 402 and 502.5, all exact in float. Rounding ties to even would
    // write 100 and 502 instead of the expected 101 and 503.
    for (int i = 1; i <= 5; ++i) out(i) = 100.5f * static_cast<float>(i);
    const std::string f = path("scan.dat");
    // The count is (last - first) / step with no one added: 0.1 / 0.02 = 5, so the end value
    // itself gets no point.
    EXPECT_EQ(lib::WriteIntegerVectorFile(f, out, 10.0f, 0.02f, 10.1f), 5);
    EXPECT_EQ(lines(f), (std::vector<std::string>{"10.0000,0.0200,10.1000,",
                                                  "     101     201     302     402     503"}));
    EXPECT_EQ(lib::ReadIntegerVectorFile(f, v_, first_, step_, last_), 5);
    EXPECT_FLOAT_EQ(first_, 10.0f);
    EXPECT_FLOAT_EQ(step_, 0.02f);
    EXPECT_FLOAT_EQ(last_, 10.1f);
    EXPECT_EQ(v_(1), 101.0f);  // 100.5 rounded away from zero
    EXPECT_EQ(v_(5), 503.0f);

    // Twelve values take two lines; the fixed-field header reads the same.
    const std::string g = file("fixed.dat", {"    10.0    0.25    13.0", "       1       2       3       4       5"
                                             "       6       7       8       9      10", "      11      12"});
    // (13 - 10) / 0.25 = 12, so the reader must go on to the second line after the first ten
    // values.
    EXPECT_EQ(lib::ReadIntegerVectorFile(g, v_, first_, step_, last_), 12);
    EXPECT_EQ(v_(12), 12.0f);
    EXPECT_TRUE(console_.records.empty());
}

TEST_F(VectorDataFileTest, IntegerVectorFileErrors) {
    // n is cut toward zero in 32-bit arithmetic: (10.24 - 10) / 0.02 is just below 12.
    EXPECT_EQ(lib::VectorPointCount(10.0f, 0.02f, 10.24f), 11);
    EXPECT_EQ(lib::ReadIntegerVectorFile(path("none.dat"), v_, first_, step_, last_), 0);
    EXPECT_EQ(lib::ReadIntegerVectorFile(file("h.dat", {"a,b,c"}), v_, first_, step_, last_), 0);
    // The header asks for (15 - 10) / 1 = 5 values. The third is no number, and the two good ones
    // before it do not count.
    EXPECT_EQ(lib::ReadIntegerVectorFile(file("v.dat", {"10,1,15", "1 2 x"}), v_, first_, step_, last_), 0);
    // Last not above first: no values, that n returned.
    EXPECT_EQ(lib::ReadIntegerVectorFile(file("z.dat", {"10,1,10"}), v_, first_, step_, last_), 0);
    EXPECT_EQ(lib::WriteIntegerVectorFile(path("no/such/dir.dat"), v_, 1.0f, 1.0f, 2.0f), 0);
    // Five calls with files returned 0 but only four left a message: the empty range of z.dat is
    // silent.
    EXPECT_EQ(console_.records, (std::vector<std::string>{" error opening " + path("none.dat") + "\r\n",
                                                  " error 1 reading " + path("h.dat") + "\r\n",
                                                  " error 2 reading " + path("v.dat") + "\r\n",
                                                  " error opening " + path("no/such/dir.dat") + "\r\n"}));
    // A zero step gives no points instead of a division by zero.
    EXPECT_EQ(lib::VectorPointCount(1.0f, 0.0f, 2.0f), 0);
    // 100 / 0.001 would be 100000 points; the count is capped at 20000.
    EXPECT_EQ(lib::VectorPointCount(0.0f, 0.001f, 100.0f), 20000);
}

TEST_F(VectorDataFileTest, EndcTerminatedFile) {
    std::vector<std::string> l(9, "header");
    // The marker is found inside a longer line. After it come start, end and step, in that order,
    // then three skipped lines and the values: 0.75 / 0.25 = 3.
    l.insert(l.end(), {"comment", "more <endc> here", "20.0", "20.75", "0.25", "x", "y", "z", "5", "  6", "7"});
    EXPECT_EQ(lib::ReadEndcTerminatedFile(file("e.dat", l), v_, first_, step_, last_), 3);
    EXPECT_FLOAT_EQ(first_, 20.0f);
    EXPECT_FLOAT_EQ(last_, 20.75f);
    EXPECT_FLOAT_EQ(step_, 0.25f);
    EXPECT_EQ(v_(2), 6.0f);
    EXPECT_EQ(v_(3), 7.0f);

    // Only the third value is spoiled; the message names its number, 3, and the whole read returns
    // 0.
    l.pop_back();
    l.push_back("seven");
    EXPECT_EQ(lib::ReadEndcTerminatedFile(file("bad.dat", l), v_, first_, step_, last_), 0);
    // Two lines end with error 1.1, while twelve lines without the marker end with 1.2.
    EXPECT_EQ(lib::ReadEndcTerminatedFile(file("short.dat", {"1", "2"}), v_, first_, step_, last_), 0);
    EXPECT_EQ(lib::ReadEndcTerminatedFile(file("noendc.dat", std::vector<std::string>(12, "h")), v_, first_, step_,
                                          last_),
              0);
    EXPECT_EQ(console_.records, (std::vector<std::string>{" error reading step:      3 " + path("bad.dat") + "\r\n",
                                                  " error 1.1 reading " + path("short.dat") + "\r\n",
                                                  " error 1.2 reading " + path("noendc.dat") + "\r\n"}));
}

TEST_F(VectorDataFileTest, RawScanFile) {
    const std::string f = file("r.raw", {"RAWSCAN ignored", "dataanglerange 5.0       5.8", "scanstepsize   0.1",
                                         "rawscan", "      1.0      2.0      3.0      4.0      5.0      6.0      7.0"
                                                    "      8.0"});
    // (5.8 - 5.0) / 0.1 = 8 values, taken from the line after the lower-case rawscan.
    EXPECT_EQ(lib::ReadRawScanFile(f, v_, first_, step_, last_), 8);
    EXPECT_FLOAT_EQ(first_, 5.0f);
    EXPECT_FLOAT_EQ(last_, 5.8f);
    EXPECT_EQ(v_(8), 8.0f);
    // Keywords in capitals are skipped like any other line.
    EXPECT_EQ(lib::ReadRawScanFile(file("caps.raw", {"DATAANGLERANGE 5 6", "rawscan", "1"}), v_, first_, step_, last_),
              0);
    // The range is there but the file ends before a rawscan line, which has its own message.
    EXPECT_EQ(lib::ReadRawScanFile(file("end.raw", {"dataanglerange 5 6"}), v_, first_, step_, last_), 0);
    EXPECT_EQ(lib::ReadRawScanFile(file("bad.raw", {"dataanglerange x", "rawscan"}), v_, first_, step_, last_), 0);
    // 1 / 0.5 asks for two values and the second is no number.
    EXPECT_EQ(lib::ReadRawScanFile(file("vals.raw", {"dataanglerange 0         1", "scanstepsize   0.5", "rawscan",
                                                     "1 x"}),
                                   v_, first_, step_, last_),
              0);
    EXPECT_EQ(console_.records, (std::vector<std::string>{" error interpreting " + path("caps.raw") + "\r\n",
                                                  " error 1 reading " + path("end.raw") + "\r\n",
                                                  " error interpreting " + path("bad.raw") + "\r\n",
                                                  " error reading steps " + path("vals.raw") + "\r\n"}));
}

TEST_F(VectorDataFileTest, TwoColumnFile) {
    // A single point has no interval, so start and end are equal and the step is 0.
    EXPECT_EQ(lib::ReadTwoColumnVectorFile(file("one.xy", {"12.5,100"}), v_, first_, step_, last_), 1);
    EXPECT_EQ(first_, 12.5f);
    EXPECT_EQ(last_, 12.5f);
    EXPECT_EQ(step_, 0.0f);
    EXPECT_EQ(v_(1), 100.0f);

    // Padded columns and comma pairs may be mixed. The line that is no pair ends the reading
    // without an error, and the three points before it are kept.
    EXPECT_EQ(lib::ReadTwoColumnVectorFile(file("three.xy", {"      10.0       5.0", "10.5,6", "11.0,7", "end"}), v_,
                                           first_, step_, last_),
              3);
    EXPECT_FLOAT_EQ(step_, 0.5f);
    EXPECT_EQ(v_(3), 7.0f);

    std::vector<std::string> many;
    for (int i = 0; i < 25000; ++i) many.push_back(std::to_string(i) + ",1");
    EXPECT_EQ(lib::ReadTwoColumnVectorFile(file("many.xy", many), v_, first_, step_, last_), 20000);
    // The end is the angle of the last point kept, not of the last line in the file.
    EXPECT_EQ(last_, 19999.0f);

    // A value no read would produce here, to show that a file without pairs leaves the start
    // untouched.
    first_ = -7;
    EXPECT_EQ(lib::ReadTwoColumnVectorFile(file("none.xy", {"x y"}), v_, first_, step_, last_), 0);
    EXPECT_EQ(first_, -7.0f);
    EXPECT_TRUE(console_.records.empty());
}

TEST_F(VectorDataFileTest, RealIntegerPairs) {
    lib::ScanVector ang, cnt;
    for (int i = 1; i <= 20000; ++i) {
        ang(i) = 10.0f + 0.02f * static_cast<float>(i - 1);
        cnt(i) = 2.5f;
    }
    int n = 0;
    // With no points the file is not even created.
    EXPECT_EQ(lib::WriteRealIntegerPairs(path("zero.txt"), ang, cnt, n), 0);
    EXPECT_FALSE(fs::exists(path("zero.txt")));
    n = 30000;
    // The count is passed by reference and comes back cut from 30000 to 20000.
    EXPECT_EQ(lib::WriteRealIntegerPairs(path("pairs.txt"), ang, cnt, n), 20000);
    EXPECT_EQ(n, 20000);
    const std::vector<std::string> l = lines(path("pairs.txt"));
    ASSERT_EQ(l.size(), 20000u);
    // 2.5 becomes 3, again rounded away from zero; ties to even would give 2. The angle takes ten
    // characters and the count eight.
    EXPECT_EQ(l[0], "   10.0000       3");
    EXPECT_EQ(l[1], "   10.0200       3");
}

}  // namespace
