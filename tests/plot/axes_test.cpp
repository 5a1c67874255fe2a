// Axis scales, labelled and integer axes, grid ticks, markers and numbers.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lib/number_format.h"
#include "lib/strings.h"
#include "plot/axes.h"
#include "recording_plot.h"

namespace {

using namespace plottest;
using platform::DrawOp;

// Input values with the start, end and scale expected for an axis of length 10. The scale is axis
// length per data unit, so 0 to 1300 gives 10 / 1300.
struct ScaleCase {
    std::vector<float> values;
    float start, end, scale;
};

TEST(ComputeAxisScale, RoundsTheRangeOutwards) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected ends fit a step of a tenth of the largest magnitude's power of ten. 1234 gives
    // steps of 100 and ends at 1300; 87.6 gives steps of 1, so 3.2 to 87.6 becomes 3 to 88; 100
    // gives steps of 10, so -23 goes down to -30. For the constant 5 the step is 0.1 on either
    // side. With zeros alone there is no range, and the scale is 0 instead of a division by zero.
    const ScaleCase cases[] = {
        {{0, 1234, 500}, 0, 1300, 10.0f / 1300},
        {{3.2f, 87.6f, 40}, 3, 88, 10.0f / 85},
        {{-23, 100}, -30, 100, 10.0f / 130},
        {{-100, -23}, -100, -20, 10.0f / 80},
        {{0.0345f, 0.5f}, 0.03f, 0.5f, 10.0f / 0.47f},
        {{5, 5, 5}, 4.9f, 5.1f, 50},   // a constant range is widened by g
        {{-5, -5}, -5.1f, -4.9f, 50},
        {{0, 0, 0}, 0, 0, 0},
        {{nan, 3.2f, 87.6f}, 3, 88, 10.0f / 85},  // non-finite values are skipped
    };
    for (const ScaleCase& c : cases) {
        std::vector<float> x = c.values;
        const int n = static_cast<int>(x.size());
        // The results are written behind the data, so the array needs three more elements: x[n]
        // gets the start, x[n + 1] the scale and x[n + 2] the end. n has to be taken before the
        // resize.
        x.resize(x.size() + 3);
        plot::ComputeAxisScale(x.data(), n, 10.0f);
        SCOPED_TRACE(testing::Message() << c.values.back());
        // The tolerance is relative, with a small absolute part so that an expected 0 does not
        // demand an exact match.
        EXPECT_NEAR(x[n], c.start, 1e-5f * std::fabs(c.start) + 1e-7f);
        EXPECT_NEAR(x[n + 2], c.end, 1e-5f * std::fabs(c.end) + 1e-7f);
        EXPECT_NEAR(x[n + 1], c.scale, 1e-4f * c.scale + 1e-7f);
    }
}

TEST(ChooseAxisTicks, GridLinesFallOnWholeSteps) {
    int n = 0;
    float first = 0.0f, step = 0.0f;
    // first is an offset from the lower end and not a value: 5 + 1 = 6 is the first line. n counts
    // steps, (80 - 6) / 2 = 37, so there are n + 1 = 38 lines. In the same way the n of -1 below
    // means none.
    plot::ChooseAxisTicks(16.0f, 5.0f, 80.0f, n, first, step);  // lines at 6, 8, .., 80
    EXPECT_EQ(n, 37);
    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_FLOAT_EQ(step, 2.0f);
    plot::ChooseAxisTicks(10.0f, 0.0f, 100.0f, n, first, step);  // from vmin itself
    EXPECT_EQ(n, 10);
    EXPECT_FLOAT_EQ(first, 0.0f);
    EXPECT_FLOAT_EQ(step, 10.0f);
    plot::ChooseAxisTicks(10.0f, 0.0f, 0.0f, n, first, step);  // no range: no line
    EXPECT_EQ(n, -1);
}

struct Label {
    float value;
    std::string text;
};

// Picks the tick marks out of the recorded drawing, so the tests can compare their positions and
// numbers with what the axis should have.
class Axes : public RecordingPlot {
protected:
    // Ticks of an axis along +x: strokes down from y = 0, by position in cm.
    void readTicks(const std::vector<DrawOp>& ops, float ticklen, std::size_t skip) {
        // The lists are members and are reused for each case in a loop, so old ticks have to go
        // first.
        minors.clear();
        majors.clear();
        for (std::size_t i = skip; i < ops.size(); ++i) {
            const DrawOp& op = ops[i];
            // Points are in thousandths of a centimetre. A tick starts on the axis and runs
            // straight down, give or take one unit of rounding; the axis line starts at y = 0 too,
            // but its x changes far more.
            if (op.kind != DrawOp::Line || op.points[0].y != 0 || std::abs(op.points[1].x - op.points[0].x) > 1)
                continue;
            const int down = op.points[0].y - op.points[1].y;
            // Minor ticks are half as long as major ones. For a tick length of 0.2 cm that is 100
            // units against 200, and the slack of 1 allows for rounding.
            if (std::abs(down - static_cast<int>(ticklen * 500)) <= 1) minors.push_back(op.points[0].x / 1000.0f);
            if (std::abs(down - static_cast<int>(ticklen * 1000)) <= 1) majors.push_back(op.points[0].x / 1000.0f);
        }
    }
    static void expectSpacing(const std::vector<float>& at, float spacing) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its other
        // checks.
        ASSERT_GE(at.size(), 2u);
        for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], spacing, 0.003f) << i;
    }
    std::vector<float> minors, majors;
};

// minor is the expected spacing in data units. The labels are listed from the start of the axis,
// one for each major tick.
struct LabelledCase {
    float length, vstart, vend, minor;
    std::vector<Label> labels;
};

TEST_F(Axes, LabelledAxisTicksAndLabels) {
    const std::string e = "";  // exponent texts come from FormatAxisNumber
    // The label spacing depends on the axis length as well as on the range: 0 to 1 is labelled
    // every 0.2 on 16 cm but every 0.5 on 5 cm. A start that is no multiple of the spacing has no
    // label, so 10 to 80 begins with 20.
    const LabelledCase cases[] = {
        {10, 0, 100, 10, {{0, "0."}, {20, "20."}, {40, "40."}, {60, "60."}, {80, "80."}, {100, "100."}}},
        {10, 10, 80, 2, {{20, "20."}, {40, "40."}, {60, "60."}, {80, "80."}}},
        {16, 0, 1, 0.1f, {{0, "0."}, {0.2f, "0.2"}, {0.4f, "0.4"}, {0.6f, "0.6"}, {0.8f, "0.8"}, {1, "1."}}},
        {5, 0, 1, 0.1f, {{0, "0."}, {0.5f, "0.5"}, {1, "1."}}},
        {20, 0, 1.05f, 0.1f, {{0, "0."}, {0.5f, "0.5"}, {1, "1."}}},
        {10, -1, 1, 0.1f, {{-1, "-1."}, {-0.5f, "-0.5"}, {0, "0."}, {0.5f, "0.5"}, {1, "1."}}},
        // The last label is 0, not the rounding residue of -0.9 + 9 x 0.1.
        {10, -0.9f, 0.1f, 0.1f, {{-0.8f, "-0.8"}, {-0.6f, "-0.6"}, {-0.4f, "-0.4"}, {-0.2f, "-0.2"}, {0, "0."}}},
        {10, 0, 2000, 100, {{0, "0."}, {500, "500."}, {1000, "1000."}, {1500, "1500."}, {2000, "2000."}}},
        {10, 0, 2e6f, 1e5f, {{0, e}, {5e5f, e}, {1e6f, e}, {1.5e6f, e}, {2e6f, e}}},
    };
    for (const LabelledCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " cm, " << c.vstart << " .. " << c.vend);
        begin();
        const float scale = c.length / (c.vend - c.vstart);
        plot::PlotLabelledAxis(c.length, c.vstart, c.vend, scale, 0.2f, 0.3f, 0.0f, "Counts");
        const std::vector<DrawOp> axis = ops();
        readTicks(axis, 0.2f, 0);
        expectSpacing(minors, c.minor * scale);
        ASSERT_EQ(majors.size(), c.labels.size());
        // The axis line and each tick take two operations. A place with a major tick has a minor
        // one as well, and both are counted: 11 minor and 6 major ticks make 2 + 22 + 12 = 36.
        // Labels and title are added below, so the total catches stray strokes.
        std::size_t expectedOps = 2 + 2 * minors.size() + 2 * majors.size();
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            const Label& l = c.labels[i];
            const float x = (l.value - c.vstart) * scale;
            EXPECT_NEAR(majors[i], x, 0.002f);
            // A label at the very start of the axis is shifted back by 0.075, a quarter of the
            // text height, and uses anchor 7 instead of 6. The exact comparison works because both
            // values come from the same literal.
            const bool first = l.value == c.vstart;
            std::string text = l.text;
            if (text.empty()) {
                text = lib::FormatAxisNumber(l.value, 19, 5);
                lib::LeftJustify(text);
            }
            // The text is drawn by itself, and its operations must appear as one run within those
            // of the axis. This checks position, size, angle and anchor together.
            const auto label = textAlone(first ? x - 0.075f : x, -0.4f, text, 0.3f, 0.0f, first ? 7 : 6);
            EXPECT_TRUE(containsRun(axis, label)) << text;
            expectedOps += label.size();
        }
        const auto title = textAlone(c.length / 2, -1.15f, "Counts", 0.36f, 0.0f, 6);
        EXPECT_TRUE(containsRun(axis, title));
        EXPECT_EQ(axis.size(), expectedOps + title.size());  // nothing else is drawn
    }
}

TEST_F(Axes, LabelledAxisWithANegativeAngleLabelsOnTheLeft) {
    begin();
    // At -270 degrees the axis points up and ticks and text lie to its left. The value 20 at 0.1
    // cm per unit sits 2 cm up. The shift of the first label now acts on y, and anchors 2 and 1
    // take the place of 6 and 7.
    plot::PlotLabelledAxis(10.0f, 0.0f, 100.0f, 0.1f, 0.2f, 0.3f, -270.0f, "Counts");
    const std::vector<DrawOp> axis = ops();
    // A tick at 20 points left from the upward axis.
    bool leftTick = false;
    for (const DrawOp& op : axis)
        leftTick = leftTick || (op.kind == DrawOp::Line && near(op.points[0], cm(0, 2)) && near(op.points[1], cm(-0.2, 2)));
    EXPECT_TRUE(leftTick);
    EXPECT_TRUE(containsRun(axis, textAlone(-0.4f, 2.0f, "20.", 0.3f, -270.0f, 2)));
    EXPECT_TRUE(containsRun(axis, textAlone(-0.4f, -0.075f, "0.", 0.3f, -270.0f, 1)));
    EXPECT_TRUE(containsRun(axis, textAlone(-1.15f, 5.0f, "Counts", 0.36f, -270.0f, 2)));
}

TEST_F(Axes, LabelledAxisOverAZeroRangeDrawsLineAndTitle) {
    begin();
    plot::PlotLabelledAxis(10.0f, 5.0f, 5.0f, 0.0f, 0.2f, 0.3f, 0.0f, "d (A)");
    const std::vector<DrawOp> axis = ops();
    const auto title = textAlone(5.0f, -1.15f, "d (A)", 0.36f, 0.0f, 6);
    // Two operations for the line plus the title leave no room for a tick or a label. Equal ends
    // give no usable step, so the axis has to do without them.
    EXPECT_EQ(axis.size(), 2 + title.size());
    EXPECT_TRUE(containsRun(axis, title));
}

struct IntegerCase {
    float vstart, vend, minor, major;
    std::vector<int> labels;
};

TEST_F(Axes, IntegerAxisStepsAndLabels) {
    // The spacing of the major ticks and that of the labels are separate: 0 to 7 has a tick at
    // every integer but a label at every second one. Labels fall on multiples of their step and
    // not on counts from the start, so 0.5 to 12.7 begins with 2 although its first integer is 1.
    const IntegerCase cases[] = {
        {0, 3, 0.1f, 1, {0, 1, 2, 3}},
        {0, 6, 0.2f, 1, {0, 1, 2, 3, 4, 5, 6}},  // 7 major ticks: every integer labelled
        {0, 7, 0.2f, 1, {0, 2, 4, 6}},
        {0, 19.5f, 0.5f, 1, {0, 5, 10, 15}},
        {0, 19.9f, 0.5f, 1, {0, 5, 10, 15}},
        {0, 20, 1, 2, {0, 10, 20}},
        {0, 30, 1, 2, {0, 10, 20, 30}},
        {0, 45, 1, 5, {0, 10, 20, 30, 40}},
        {0, 85, 2, 10, {0, 20, 40, 60, 80}},
        {0.5f, 12.7f, 0.5f, 1, {2, 4, 6, 8, 10, 12}},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vstart << " .. " << c.vend);
        begin();
        const float scale = 10.0f / (c.vend - c.vstart);
        plot::PlotIntegerAxis(10.0f, c.vstart, c.vend, scale, 0.2f, 0.3f, "2|q");
        const std::vector<DrawOp> axis = ops();
        readTicks(axis, 0.2f, 6);  // after the line and its two end ticks
        expectSpacing(minors, c.minor * scale);
        expectSpacing(majors, c.major * scale);
        // The first and last integers on the axis, for the ranges here, none of which is negative.
        // A start of 0.5 gives trunc(1.4999) = 1 and a start of 0 stays 0; an end of 19.9 gives
        // 19.
        const int a = static_cast<int>(std::trunc(0.9999f + c.vstart));
        const int b = static_cast<int>(std::trunc(c.vend));
        std::size_t expectedOps = 6 + 2 * minors.size() + 2 * majors.size();
        for (const int j : c.labels) {
            float x = (static_cast<float>(j) - c.vstart) * scale;
            // Labels on the first and last integer are pushed outwards by 0.075. On 0 to 3 the 3
            // stands at 10.075 instead of 10. On 0 to 19.5 the last integer, 19, has no label, so
            // 15 is centred like the others.
            const int anchor = j == a ? 7 : j == b ? 5 : 6;
            x += anchor == 7 ? -0.075f : anchor == 5 ? 0.075f : 0.0f;
            const auto label = textAlone(x, -0.4f, std::to_string(j), 0.3f, 0.0f, anchor);
            EXPECT_TRUE(containsRun(axis, label)) << j;
            expectedOps += label.size();
        }
        // Right-middle anchored two ticks left of the start, half a text height below the labels' top.
        const auto title = textAlone(-0.4f, -0.55f, "2|q", 0.36f, 0.0f, 4);
        EXPECT_TRUE(containsRun(axis, title));
        EXPECT_EQ(axis.size(), expectedOps + title.size());
    }
}

TEST_F(Axes, IntegerAxisOverAHugeRangeDrawsNoTicks) {
    begin();
    // A billion integers would mean an endless run of ticks. The axis has to give up on them and
    // draw just its line, the two end ticks and the title, which is where the 6 comes from.
    plot::PlotIntegerAxis(10.0f, 0.0f, 1e9f, 1e-8f, 0.2f, 0.3f, "2|q");
    const std::vector<DrawOp> axis = ops();
    const auto title = textAlone(-0.4f, -0.55f, "2|q", 0.36f, 0.0f, 4);
    EXPECT_EQ(axis.size(), 6 + title.size());
    EXPECT_TRUE(containsRun(axis, title));
}

struct MarkerCase {
    int type;
    int lines;
};

TEST_F(Axes, MarkersAreDrawnAboutTheirCentre) {
    // Types 0 and 10 draw no stroke at all; they leave a single operation that puts the pen at the
    // centre.
    const MarkerCase cases[] = {{0, 0}, {1, 6}, {2, 5}, {3, 1 + 37}, {4, 1 + 7}, {5, 5},
                                {6, 2}, {7, 2}, {8, 1}, {9, 1}, {10, 0}};
    for (const MarkerCase& c : cases) {
        begin();
        plot::PlotMarker(c.type, 2.0f, 3.0f, 1.0f);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(count(ops(), DrawOp::Line), c.lines);
        // The tolerance of 0 demands the exact point, since whatever is drawn next may start from
        // where the pen was left.
        EXPECT_TRUE(near(ops().back().points.back(), cm(2, 3), 0));  // the pen ends at the centre
        if (c.lines == 0) {
            EXPECT_EQ(ops().size(), 1u);
        }
    }
    // The square starts with a stroke from the centre down to its bottom edge.
    begin();
    // With size 1 the edges lie 0.5 from the centre: the first stroke ends at y = 3 - 0.5 = 2.5,
    // and the third at the upper left corner (1.5, 3.5).
    plot::PlotMarker(1, 2.0f, 3.0f, 1.0f);
    const auto lines = only(ops(), DrawOp::Line);
    EXPECT_TRUE(near(lines[0].points[0], cm(2, 3), 0));
    EXPECT_TRUE(near(lines[0].points[1], cm(2, 2.5)));
    EXPECT_TRUE(near(lines[2].points[1], cm(1.5, 3.5)));
}

TEST(FormatPlotNumber, WritesNoZeroBeforeThePoint) {
    const struct {
        float value;
        int ndec;
        int length;
        const char* text;
        int ndecAfter;
    } cases[] = {
        {0.5f, 2, 12, ".50", 2},  {-0.5f, 2, 12, "-.50", 2}, {7.0f, 0, 12, "7", 0},
        {0.0f, 0, 12, "0", 0},    {2.5f, 0, 12, "3", 0},     {-2.5f, 0, 12, "-3", 0},
        {12.0f, 0, 10, "12", 0},  {1.25f, 3, 12, "1.250", 3},
        {1.25f, 15, 12, nullptr, 10},  // decimals clamped to the field less 2
        {42.0f, -20, 12, "42", -12},
    };
    for (const auto& c : cases) {
        // The function takes the number of decimals by reference and writes the limited value
        // back, so each case works on a copy.
        int ndec = c.ndec;
        // The old content shows that the text is replaced and not appended to.
        std::string text = "old";
        plot::FormatPlotNumber(c.value, ndec, text, c.length);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.value;
        }
        EXPECT_EQ(ndec, c.ndecAfter) << c.value;
    }
}

}  // namespace
