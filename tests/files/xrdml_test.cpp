/*
 * Checks files::ReadXrdmlPattern on XML scans built from one template and on real files. A test
 * picks the intensity list and the 2Theta limits, sometimes edits single lines of the template,
 * saves and reads the file, then looks at the global tables and texts. The central rule is that
 * the step is (end - start) / (values in the list - 1), even when fewer points are kept.
 * Main-pattern texts belong to slot 1 only. Expected boxes are announced before the read and
 * checked after it, and console lines are captured around the read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/state.h"
#include "instrument_reference.h"
#include "pattern_fixture.h"
#include "support/console_capture.h"

namespace filestest {
namespace {

// A pretty-printed file around the given list line and positions.
std::vector<std::string> xrdml(const std::string& list, const std::string& start = "10",
                               const std::string& end = "11") {
    return {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<xrdMeasurements xmlns=\"http://www.xrdml.com/XRDMeasurement/1.5\">",
            "\t<xrdMeasurement measurementType=\"Scan\" status=\"Completed\">",
            "\t\t<usedWavelength intended=\"K-Alpha 1\">",
            "\t\t\t<kAlpha1 unit=\"Angstrom\">1.5405980</kAlpha1>",
            "\t\t\t<kAlpha2 unit=\"Angstrom\">1.5444260</kAlpha2>",
            "\t\t\t<ratioKAlpha2KAlpha1>0.5000</ratioKAlpha2KAlpha1>",
            "\t\t</usedWavelength>",
            "\t\t<scan appendNumber=\"0\" mode=\"Continuous\" scanAxis=\"Gonio\">",
            "\t\t\t<header>",
            "\t\t\t\t<endTimeStamp>2008-03-26T13:41:51+01:00</endTimeStamp>",
            "\t\t\t</header>",
            "\t\t\t<dataPoints>",
            "\t\t\t\t<positions axis=\"Omega\" unit=\"deg\">",
            "\t\t\t\t\t<startPosition>2.5</startPosition>",
            "\t\t\t\t\t<endPosition>44.9</endPosition>",
            "\t\t\t\t</positions>",
            "\t\t\t\t<positions axis=\"2Theta\" unit=\"deg\">",
            "\t\t\t\t\t<startPosition>" + start + "</startPosition>",
            "\t\t\t\t\t<endPosition>" + end + "</endPosition>",
            "\t\t\t\t</positions>",
            "\t\t\t\t<commonCountingTime unit=\"seconds\">1.5</commonCountingTime>",
            "\t\t\t\t" + list,
            "\t\t\t</dataPoints>",
            "\t\t</scan>",
            "\t</xrdMeasurement>",
            "</xrdMeasurements>"};
}

class XrdmlTest : public InstrumentReaderTest {};

TEST_F(XrdmlTest, ScanGivesGridWavelengthsDateAndExposure) {
    const std::string name = file("a.xrdml", xrdml("<intensities unit=\"counts\">10 20 30</intensities>"));
    ASSERT_EQ(files::ReadXrdmlPattern(1, name), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 3);
    EXPECT_EQ(CMIN(1), 10.0f);  // the 2Theta positions, not the Omega ones before them
    // Three values span two steps: (11 - 10) / 2 = 0.5.
    EXPECT_EQ(CDIF(1), 0.5f);
    EXPECT_EQ(CMAX(1), 11.0f);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(PATTERN(1, i), 10.0f * static_cast<float>(i));
    EXPECT_EQ(PATTERN(3, 3), 30.0f);
    EXPECT_EQ(core::LAMBDA1, 1.540598f);
    EXPECT_EQ(core::LAMBDA2, 1.544426f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
    EXPECT_EQ(CWAV(1), 1.540598f);
    // The "T" becomes a blank and the zone is dropped.
    EXPECT_EQ(core::COLLDATE, "2008-03-26 13:41:51");
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "         5");  // 3 x 1.5 = 4.5, away from zero
    // The file names no instrument; the reader supplies this text itself.
    EXPECT_EQ(core::DIFFRACTOMETER, "Philips PW 3710");
    EXPECT_EQ(core::SAMPLE, "stem");
    EXPECT_EQ(core::ORIFILE(1), name);
}

// Intensity lists on the grid 0..end and the points they give.
struct ListCase {
    const char* what;
    std::string list;
    // Chosen together with the number of values in the list. The start is 0, so the step is end /
    // (values - 1).
    std::string end;
    std::vector<float> values;  // MSTEP = values.size()
    float cdif;
};

TEST_F(XrdmlTest, IntensityLists) {
    // Two blanks in a row enclose an empty field, which counts as a point of 0: "10  20 30" has
    // four fields, and over 0 to 3 that gives step 1. The unreadable value still counts for the
    // step, 4 / (5 - 1) = 1, though only two points are kept. The long value stands second of two,
    // so the step is 2 / 1 = 2.
    const ListCase cases[] = {
        {"two blanks: a zero point", "<intensities unit=\"counts\">10  20 30</intensities>", "3", {10, 0, 20, 30}, 1.0f},
        {"trailing zeros count", "<intensities>5 6 0 0</intensities>", "3", {5, 6, 0, 0}, 1.0f},
        {"counts element", "<counts unit=\"counts\">7 8 9</counts>", "2", {7, 8, 9}, 1.0f},
        {"a single digit first", "<intensities>1 22 333</intensities>", "2", {1, 22, 333}, 1.0f},
        {"decimals and exponents", "<intensities>1.5 2E2 3</intensities>", "2", {1.5f, 200, 3}, 1.0f},
        {"no end tag", "<intensities>4 5 6", "2", {4, 5, 6}, 1.0f},
        {"unreadable value ends, grid kept", "<intensities>10 20 x 40 50</intensities>", "4", {10, 20}, 1.0f},
        {"a long value read whole", "<intensities>1 1234567890123456789012345</intensities>", "2",
         {1, 1234567890123456789012345.0f}, 2.0f},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The 9 makes an expected 0 prove that the reader wrote the cell.
        PATTERN.fill(9.0f);
        ASSERT_EQ(files::ReadXrdmlPattern(1, file("l.xrdml", xrdml(c.list, "0", c.end))), 1);
        // Here zeros at the end stay points, unlike in the uxd reader, because the list is laid
        // over fixed limits and dropping a value would not fit them.
        ASSERT_EQ(MSTEP(1), static_cast<int>(c.values.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(PATTERN(1, static_cast<int>(i + 1)), c.values[i]) << i;
        EXPECT_EQ(CDIF(1), c.cdif);
    }
    checkNoBox();
}

// A value that is not a number ends the list where it stands, the step
// still that of the whole list; the console names its place (the list is
// line 23 of the file).
TEST_F(XrdmlTest, AValueThatIsNotANumberEndsTheListAndIsNamed) {
    // 3.4e38 and -1e31 are finite and fit in a float, yet they must be refused like a word. The
    // accepted range is therefore narrower than that of float, though it still includes the value
    // near 1.2e24 in the test above.
    for (const char* value : {"abc", "nan", "3.4e38", "-1e31"}) {
        SCOPED_TRACE(value);
        testsupport::ConsoleCapture console;
        const std::string list = std::string("<intensities>10 20 ") + value + " 40 50</intensities>";
        ASSERT_EQ(files::ReadXrdmlPattern(1, file("v.xrdml", xrdml(list, "0", "4"))), 1);
        EXPECT_EQ(MSTEP(1), 2);
        // 40 and 50 behind the bad value must not move up into its place.
        EXPECT_EQ(PATTERN(1, 3), 0.0f);
        // Five fields over 0 to 4 give 4 / 4 = 1. Counting only the two points kept would give 4.
        EXPECT_EQ(CDIF(1), 1.0f);
        EXPECT_EQ(console.lines(),
                  std::vector<std::string>{"Count not a number at value 3 of line 23: reading stopped after 2 points"});
    }
    checkNoBox();
}

TEST_F(XrdmlTest, LongListKeepsTheFirst20000WithTheFullListsStep) {
    std::string list = "<intensities unit=\"counts\">";
    // The loop runs up to and including 25000, which makes 25001 values and 25000 steps. The last
    // value gets no blank behind it, as blanks separate fields.
    for (int i = 0; i <= 25000; ++i) list += std::to_string(100000 + i) + (i < 25000 ? " " : "");
    list += "</intensities>";
    expectBox();
    ASSERT_EQ(files::ReadXrdmlPattern(1, file("long.xrdml", xrdml(list, "0", "25"))), 1);
    checkOneBox("File Error", "Only the first 20000 of 25001 points were read");
    EXPECT_EQ(MSTEP(1), core::kPoints);
    // 25 / 25000 = 0.001. A step taken from the 20000 points kept would be about 0.00125 and would
    // stretch the pattern to 25 degrees.
    EXPECT_EQ(CDIF(1), 0.001f);
    // Point 20000 is the value with i = 19999, so 100000 + 19999. Its angle is 19999 x 0.001 =
    // 19.999.
    EXPECT_EQ(PATTERN(1, core::kPoints), 119999.0f);
    EXPECT_NEAR(CMAX(1), 19.999f, 1e-4);
}

TEST_F(XrdmlTest, OnlyTheFirstScanIsRead) {
    std::vector<std::string> lines = xrdml("<intensities>1 2 3</intensities>");
    const std::vector<std::string> second = xrdml("<intensities>9</intensities>", "50", "60");
    // Copies the second template from its scan line to its closing scan tag and puts it before the
    // last two closing tags. The file then holds two scans side by side in one measurement, the
    // second with other limits and a single value.
    lines.insert(lines.end() - 2, second.begin() + 8, second.end() - 2);
    ASSERT_EQ(files::ReadXrdmlPattern(1, file("two.xrdml", lines)), 1);
    EXPECT_EQ(MSTEP(1), 3);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CMAX(1), 11.0f);
}

// Without line breaks the reader has to find its tags inside one long line, and the three bytes of
// the mark before the XML declaration must not disturb it.
TEST_F(XrdmlTest, OneLineFileWithByteOrderMark) {
    std::string all = "\xEF\xBB\xBF";
    for (const std::string& l : xrdml("<intensities>1 2 3</intensities>")) all += l;
    ASSERT_EQ(files::ReadXrdmlPattern(1, file("one.xrdml", {all})), 1);
    EXPECT_EQ(MSTEP(1), 3);
    EXPECT_EQ(CDIF(1), 0.5f);
    EXPECT_EQ(core::COLLDATE, "2008-03-26 13:41:51");
}

// The clock time is taken as written: a zone, a "Z" or neither gives the same date text, with no
// conversion to another zone.
TEST_F(XrdmlTest, TimeStampZones) {
    const std::pair<const char*, const char*> cases[] = {
        {"2008-03-26T13:41:51+01:00", "2008-03-26 13:41:51"},
        {"2019-10-28T12:26:10-07:00", "2019-10-28 12:26:10"},
        {"2008-03-26T13:41:51Z", "2008-03-26 13:41:51"},
        {"2008-03-26T13:41:51", "2008-03-26 13:41:51"},
    };
    for (const auto& [stamp, date] : cases) {
        SCOPED_TRACE(stamp);
        std::vector<std::string> lines = xrdml("<intensities>1 2 3</intensities>");
        lines[10] = std::string("<endTimeStamp>") + stamp + "</endTimeStamp>";
        ASSERT_EQ(files::ReadXrdmlPattern(1, file("t.xrdml", lines)), 1);
        EXPECT_EQ(core::COLLDATE, date);
    }
}

TEST_F(XrdmlTest, Failures) {
    std::vector<std::string> omegaOnly = xrdml("<intensities>1 2 3</intensities>");
    // Renames the axis of the 2Theta block, so its limits are still in the file but under an axis
    // that the reader must not use.
    omegaOnly[17] = "<positions axis=\"Phi\" unit=\"deg\">";
    const char* nothing = "Nothing read from xrdml file";
    // In these cases no grid can be made or there is nothing to put on it: one value has no step,
    // and equal limits give a step of 0. They share one message.
    const std::vector<FailureCase> cases = {
        {"no intensities", xrdml("<comment>none</comment>"), nothing},
        {"one value", xrdml("<intensities>5</intensities>"), nothing},
        {"blank list", xrdml("<intensities>   </intensities>"), nothing},
        {"no 2Theta positions", omegaOnly, nothing},
        {"equal start and end", xrdml("<intensities>1 2 3</intensities>", "10", "10"), nothing},
    };
    expectFailures(files::ReadXrdmlPattern, cases, "Error opening xrdml file");
    // After the last failing read the slot holds no points.
    EXPECT_EQ(MSTEP(1), 0);
}

TEST_F(XrdmlTest, ExtraPatternTakesOnlyItsGrid) {
    core::LAMBDA1 = 1.7890f;
    core::COLLDATE = "old date";
    core::DIFFRACTOMETER = "main";
    core::SAMPLE = "main";
    files::GDFINFO(files::kExposureLine) = "        60";
    ASSERT_EQ(files::ReadXrdmlPattern(5, file("x.xrdml", xrdml("<intensities>1 2 3</intensities>"))), 1);
    EXPECT_EQ(MSTEP(5), 3);
    EXPECT_EQ(CMIN(5), 10.0f);
    // Unlike the uxd reader, this one gives an extra slot the current LAMBDA1 and not the
    // wavelength in the file, which is 1.5405980.
    EXPECT_EQ(CWAV(5), 1.7890f);
    EXPECT_EQ(core::LAMBDA1, 1.7890f);
    EXPECT_EQ(core::COLLDATE, "old date");
    EXPECT_EQ(core::DIFFRACTOMETER, "main");
    EXPECT_EQ(core::SAMPLE, "main");
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "        60");
}

TEST_F(XrdmlTest, RealFiles) {
    for (const char* name : {"xrdml/xylib_empyrean.xrdml", "xrdml/PeakPo_feooh.xrdml"}) {
        SCOPED_TRACE(name);
        const auto file = sharedPattern(name);
        if (file.empty()) GTEST_SKIP() << "shared data folder missing";
        ASSERT_EQ(files::ReadXrdmlPattern(1, file.string()), 1);
        checkNoBox();
        EXPECT_EQ(core::LAMBDA1, 1.540598f);
        const ReferenceBlock ref = firstReferenceBlock(file.string() + ".xyconv.tsv");
        // The limits are checked on their own first, so a wrong grid is told apart from wrong
        // counts.
        EXPECT_NEAR(CMIN(1), ref.x.front(), 1e-5);
        EXPECT_NEAR(CMAX(1), ref.x.back(), 1e-4);
        expectColumnMatches(ref, 1e-4);
    }
    // XRDML 2.1 with <counts>, which the reference reader does not read:
    // 3998 values from 15.02343028 to 119.98691 degrees.
    const auto file = sharedPattern("xrdml/xylib_pr_examples_empyrean_v2.1.xrdml");
    if (file.empty()) GTEST_SKIP() << "shared data folder missing";
    ASSERT_EQ(files::ReadXrdmlPattern(1, file.string()), 1);
    checkNoBox();
    EXPECT_EQ(MSTEP(1), 3998);
    EXPECT_EQ(CMIN(1), 15.02343028f);
    EXPECT_NEAR(CMAX(1), 119.98691f, 1e-4);
    EXPECT_EQ(PATTERN(1, 1), 10704.0f);
    EXPECT_EQ(PATTERN(1, 3998), 8826.0f);
    EXPECT_EQ(core::COLLDATE, "2022-09-29 17:11:51");
    // 3998 x 106.59 = 426146.82, rounded to a whole number and set to the right in ten columns.
    EXPECT_EQ(files::GDFINFO(files::kExposureLine), "    426147");  // 3998 x 106.59 s
}

// The empyrean scan written downwards (its 2Theta start and end swapped, its
// list reversed) reads as the reference reader reads the file as measured.
TEST_F(XrdmlTest, ARealScanWrittenDownwardsReadsAsMeasured) {
    // Builds the falling scan from the measured file in three steps: find the lines with the
    // 2Theta limits, reverse the intensity list in its line, then swap the limits. The result is
    // compared with the reference of the unchanged file.
    const auto measured = sharedPattern("xrdml/xylib_empyrean.xrdml");
    if (measured.empty()) GTEST_SKIP() << "shared data folder missing";
    std::vector<std::string> text = lines(measured.string());
    bool twoTheta = false;
    std::size_t start = 0, end = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string& l = text[i];
        if (l.find("<positions axis=\"2Theta\"") != std::string::npos) twoTheta = start == 0;
        if (twoTheta && l.find("<startPosition>") != std::string::npos) start = i;
        if (twoTheta && l.find("<endPosition>") != std::string::npos) end = i;
        if (l.find("</positions>") != std::string::npos) twoTheta = false;
        const std::size_t open = l.find("<intensities");
        if (open == std::string::npos) continue;
        // Needs the opening and closing tag of the list on the same line, as both are searched in
        // l.
        const std::size_t from = l.find('>', open) + 1, to = l.find("</", from);
        std::vector<std::string> values;
        for (std::size_t p = from; p < to;) {
            // The last value has no blank behind it inside the list, so the search may run past
            // the closing tag; min stops it there.
            const std::size_t q = std::min(l.find(' ', p), to);
            values.push_back(l.substr(p, q - p));
            p = q + 1;
        }
        std::string reversed;
        // The blank goes only between values. One at the front would make an empty field, and thus
        // one more point.
        for (auto v = values.rbegin(); v != values.rend(); ++v) reversed += (reversed.empty() ? "" : " ") + *v;
        l = l.substr(0, from) + reversed + l.substr(to);
    }
    // Fails if the limits were not found, since both would still be 0, or if the end line does not
    // follow the start line.
    ASSERT_GT(end, start);
    // Takes the number out of a line and wraps it in another tag, keeping the indentation.
    // "<endPosition>90</endPosition>" with tag startPosition becomes
    // "<startPosition>90</startPosition>".
    const auto tagged = [&](std::size_t from, const std::string& tag) {
        const std::string& l = text[from];
        const std::size_t a = l.find('>') + 1;
        return l.substr(0, l.find('<')) + "<" + tag + ">" + l.substr(a, l.find("</") - a) + "</" + tag + ">";
    };
    // Both new lines are made before either is stored, because tagged reads from text and would
    // otherwise pick up a line already changed.
    const std::string first = tagged(end, "startPosition"), last = tagged(start, "endPosition");
    text[start] = first;
    text[end] = last;
    testsupport::ConsoleCapture console;
    ASSERT_EQ(files::ReadXrdmlPattern(1, file("down.xrdml", text)), 1);
    checkNoBox();
    const ReferenceBlock ref = firstReferenceBlock(measured.string() + ".xyconv.tsv");
    EXPECT_NEAR(CMIN(1), ref.x.front(), 1e-4);
    EXPECT_NEAR(CMAX(1), ref.x.back(), 1e-4);
    expectColumnMatches(ref, 1e-4);
    // The reader turns the points round by itself and reports it with exactly this one console
    // line.
    EXPECT_EQ(console.lines(),
              std::vector<std::string>{"Two-theta falls in the file: the points are read in reverse order"});
}

}  // namespace
}  // namespace filestest
