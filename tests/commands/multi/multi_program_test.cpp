// The extra patterns through the "Multiple pattern" menu of the running
// program: opening, closing, displacing, adding, fitting and saving, on
// pattern files the tests write.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "platform/win.h"
#include "support/corrections_program_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

constexpr int kOpenXy = 645;
constexpr int kExtraXy = 929;
constexpr int kCloseFirst = 933;
constexpr int kAdd = 937;
constexpr int kFit = 938;
constexpr int kDisplace = 939;
constexpr int kSaveFitted = 940;
constexpr int kUndo = 635;
constexpr int kZeroShift = 615;

class MultiMenu : public CorrectionsProgram {
protected:
    void SetUp() override {
        CorrectionsProgram::SetUp();
        open(kOpenXy, pattern_);
        ASSERT_EQ(core::MSTEP(1), kRampPoints);
        boxesAtStart_ = intercept::Boxes().size();
    }
    // An xy file of n points from `start` on the step, with counts value(j), j from 1.
    std::string write(const std::string& name, double start, double step, int n,
                      const std::function<double(int)>& value) {
        const std::string path = (dir_ / name).string();
        std::ofstream out(path, std::ios::binary);
        out.precision(10);
        for (int j = 1; j <= n; ++j) out << start + (j - 1) * step << " " << value(j) << "\r\n";
        return path;
    }
    static void open(int id, const std::string& path) {
        intercept::AnswerOpenFile(path);
        choose(id);
    }
    std::vector<intercept::BoxRecord> newBoxes() const {
        const auto& all = intercept::Boxes();
        return {all.begin() + static_cast<long>(boxesAtStart_), all.end()};
    }
    // Dialog 1120 with the order button, the scale and zero texts and the
    // zero's refine box as given, then "Fit".
    static void answerFit(int order, const std::string& zero, bool refineZero) {
        intercept::AnswerDialog(1120, [=](Handle d) {
            PressDlgButton(d, 1121 + order);
            SetDlgItemText(d, 1138, zero);
            if ((IsDlgButtonChecked(d, 1139) != 0) != refineZero) PressDlgButton(d, 1139);
            PressDlgButton(d, IDOK);
        });
    }
    std::size_t boxesAtStart_ = 0;
};

TEST_F(MultiMenu, OpenCutsToTheMainRangeAndTheItemsFollowTheSet) {
    multi::PFSCALE = 3.0f;
    patternfit::FITBKGR(4) = 2.0f;
    open(kExtraXy, write("wide.xy", 5.0, 0.02, 2751, [](int j) { return 50 + j % 13; }));
    EXPECT_EQ(multi::NMULTI, 1);
    EXPECT_EQ(multi::PATTSLOT, 1);
    // 10.00 is the 251st point of the file: the cut starts there.
    EXPECT_NEAR(core::CMIN(5), 10.0f, 1e-4);
    EXPECT_NEAR(core::CMAX(5), 60.0f, 1e-3);
    EXPECT_EQ(core::MSTEP(5), 2501);
    EXPECT_EQ(core::PATTERN(5, 1), static_cast<float>(50 + 251 % 13));
    EXPECT_EQ(multi::PFSCALE, 1.0f);
    EXPECT_EQ(patternfit::FITBKGR(4), 0.0f);
    EXPECT_EQ(lib::fieldText(core::FILENAME), "wide.xy");
    EXPECT_EQ(lib::fieldText(multi::MULTIFILE(1)), "wide.xy");
    for (int id : {932, kAdd, kFit, kDisplace}) EXPECT_FALSE(grayed(id)) << id;
    EXPECT_TRUE(grayed(934));

    // A pattern inside the main range keeps its grid; a second one grays
    // Add and Fit.
    open(kExtraXy, write("inner.xy", 20.0, 0.05, 401, [](int) { return 7; }));
    EXPECT_EQ(multi::NMULTI, 2);
    EXPECT_EQ(core::MSTEP(6), 401);
    EXPECT_FLOAT_EQ(core::CMIN(6), 20.0f);
    EXPECT_FLOAT_EQ(core::CDIF(6), 0.05f);
    EXPECT_TRUE(grayed(kAdd));
    EXPECT_TRUE(grayed(kFit));
    EXPECT_FALSE(grayed(934));

    // Three more: the oldest leaves, the others move down.
    for (const char* name : {"p3.xy", "p4.xy", "p5.xy"})
        open(kExtraXy, write(name, 30.0, 0.02, 11, [](int) { return 1; }));
    EXPECT_EQ(multi::NMULTI, 4);
    EXPECT_EQ(lib::fieldText(multi::MULTIFILE(1)), "inner.xy");
    EXPECT_EQ(lib::fieldText(multi::MULTIFILE(4)), "p5.xy");
    EXPECT_EQ(core::MSTEP(5), 401);
    for (int id : {934, 935, 936}) EXPECT_FALSE(grayed(id)) << id;

    // Closing pattern 2 of 4 keeps the order 1, 3, 4.
    choose(934);
    EXPECT_EQ(multi::NMULTI, 3);
    EXPECT_EQ(lib::fieldText(multi::MULTIFILE(2)), "p4.xy");
    EXPECT_EQ(lib::fieldText(multi::MULTIFILE(3)), "p5.xy");
    EXPECT_TRUE(grayed(936));
    EXPECT_FALSE(grayed(935));
    for (int k = 0; k < 3; ++k) choose(kCloseFirst);
    EXPECT_EQ(multi::NMULTI, 0);
    EXPECT_EQ(multi::PATTSLOT, 0);
    for (int id : {932, kAdd, kFit, kDisplace}) EXPECT_TRUE(grayed(id)) << id;
    EXPECT_TRUE(newBoxes().empty());
}

// The open of an extra pattern makes its folder DIR and the current
// directory, as File > Open does; a cancelled one moves neither.
TEST_F(MultiMenu, OpenMakesTheChosenFolderCurrent) {
    std::filesystem::create_directories(dir_ / "extras");
    ASSERT_EQ(platform::GetCurrentDir(), dir_.string());
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(IDOK);
    choose(kExtraXy);
    EXPECT_EQ(platform::GetCurrentDir(), dir_.string());
    open(kExtraXy, write("extras/inner.xy", 20.0, 0.05, 401, [](int) { return 7; }));
    ASSERT_EQ(multi::NMULTI, 1);
    EXPECT_EQ(core::DIR, (dir_ / "extras").string() + "/");
    EXPECT_EQ(platform::GetCurrentDir(), (dir_ / "extras").string());
}

TEST_F(MultiMenu, RefusedOpensChangeNothing) {
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(IDOK);
    choose(kExtraXy);
    // No point inside 10..80.
    intercept::AnswerBox(IDOK);
    open(kExtraXy, write("far.xy", 90.0, 0.02, 100, [](int) { return 5; }));
    // A file that does not read.
    intercept::AnswerBox(IDOK);
    open(kExtraXy, (dir_ / "missing.xy").string());
    const auto boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "File Error");
    EXPECT_EQ(boxes[0].text, "Invalid file selection");
    EXPECT_EQ(boxes[1].caption, "Pattern Error");
    EXPECT_EQ(boxes[1].text, "Incompatible pattern intervals");
    EXPECT_EQ(multi::NMULTI, 0);
    EXPECT_EQ(core::MSTEP(5), 0);
    EXPECT_TRUE(grayed(kFit));
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(MultiMenu, DisplaceShowsTheLastOffsets) {
    open(kExtraXy, write("a.xy", 20.0, 0.02, 100, [](int) { return 5; }));
    intercept::AnswerDialog(946, [](Handle d) {
        SetDlgItemText(d, 947, "0.5");
        SetDlgItemText(d, 948, "1000");
        PressDlgButton(d, IDOK);
    });
    choose(kDisplace);
    EXPECT_EQ(multi::DISPL2TH, 0.5f);
    EXPECT_EQ(multi::DISPLINT, 1000.0f);
    std::string shown2th, shownInt;
    intercept::AnswerDialog(946, [&](Handle d) {
        shown2th = GetDlgItemText(d, 947);
        shownInt = GetDlgItemText(d, 948);
        PressDlgButton(d, IDCANCEL);
    });
    choose(kDisplace);
    EXPECT_EQ(std::stof(shown2th), 0.5f);
    EXPECT_EQ(shownInt, "1000");
    EXPECT_EQ(multi::DISPLINT, 1000.0f);
}

TEST_F(MultiMenu, AddSumsOverTheCommonRange) {
    // The ramp 10..80 plus 5..60 at the same step: 10..60, 2501 points.
    open(kExtraXy, write("add.xy", 5.0, 0.02, 2751, [](int j) { return 3 * j; }));
    intercept::AnswerDialog(238, [](Handle d) { PressDlgButton(d, IDCANCEL); });
    choose(kAdd);
    EXPECT_EQ(core::MSTEP(1), kRampPoints);
    EXPECT_EQ(multi::NMULTI, 1);
    intercept::AnswerDialog(238, [](Handle d) { PressDlgButton(d, IDOK); });
    choose(kAdd);
    EXPECT_EQ(core::MSTEP(1), 2501);
    EXPECT_NEAR(core::CMIN(1), 10.0f, 1e-4);
    EXPECT_NEAR(core::CMAX(1), 60.0f, 1e-3);
    // Point 1 at 10.00: ramp point 1 and file point 251.
    EXPECT_EQ(core::PATTERN(1, 1), static_cast<float>(rampCounts(1) + 3 * 251));
    EXPECT_EQ(core::PATTERN(1, 2501), static_cast<float>(rampCounts(2501) + 3 * 2751));
    EXPECT_EQ(multi::NMULTI, 0);
    EXPECT_EQ(multi::PATTSLOT, 0);
    EXPECT_TRUE(grayed(kAdd));

    // Factor -1 with a larger pattern: the lowest point is lifted to 0.
    open(kExtraXy, write("big.xy", 10.0, 0.02, 2501, [](int j) { return 1000 + j; }));
    intercept::AnswerDialog(238, [](Handle d) {
        SetDlgItemText(d, 239, "-1");
        PressDlgButton(d, IDOK);
    });
    choose(kAdd);
    float lowest = 1e30f;
    for (int i = 1; i <= core::MSTEP(1); ++i) lowest = std::min(lowest, core::PATTERN(1, i));
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(MultiMenu, AddRefusesOtherStepsAndTouchingRanges) {
    struct Case {
        double start, step;
        int n;
        const char* text;
    };
    for (const Case& c : {Case{20.0, 0.021, 100, "Unequal step sizes"},
                          Case{80.0, 0.02, 501, "Incompatible pattern intervals"}}) {
        open(kExtraXy, write("refused.xy", c.start, c.step, c.n, [](int) { return 4; }));
        intercept::AnswerBox(IDOK);
        choose(kAdd);
        ASSERT_FALSE(newBoxes().empty());
        EXPECT_EQ(newBoxes().back().caption, "Pattern Error");
        EXPECT_EQ(newBoxes().back().text, c.text);
        EXPECT_EQ(core::MSTEP(1), kRampPoints);
        EXPECT_EQ(multi::NMULTI, 1);
        choose(kCloseFirst);
    }
    // 0.02 and 0.020005 count as one step.
    open(kExtraXy, write("near.xy", 20.0, 0.020005, 1001, [](int) { return 4; }));
    intercept::AnswerDialog(238, [](Handle d) { PressDlgButton(d, IDOK); });
    choose(kAdd);
    EXPECT_EQ(multi::NMULTI, 0);
    EXPECT_EQ(newBoxes().size(), 2u);
}

// A peak of 800 counts at `centre` on 200, step 0.02 from 20 to 40.
double peak(double x, double centre) { return 200.0 + 800.0 * std::exp(-std::pow((x - centre) / 0.15, 2.0)); }

TEST_F(MultiMenu, ZeroSearchFindsTheShiftAndTheFitIsSaved) {
    const std::string main = write("main.xy", 20.0, 0.02, 1001, [](int j) { return peak(20.0 + (j - 1) * 0.02, 30.0); });
    open(kOpenXy, main);
    // The same peak 0.1 lower at half the counts.
    open(kExtraXy, write("low.xy", 20.0, 0.02, 1001, [](int j) { return 0.5 * peak(20.0 + (j - 1) * 0.02, 29.9); }));
    EXPECT_TRUE(grayed(kSaveFitted));
    answerFit(0, "0.08", true);
    choose(kFit);
    EXPECT_TRUE(newBoxes().empty());
    EXPECT_NEAR(multi::PFZERO, 0.1f, 0.01f);
    EXPECT_NEAR(multi::PFSCALE, 2.0f, 0.02f);
    // Order "0" prints nothing else: the last line is the parabola's
    // curvature, vertex and value, the vertex being the zero taken.
    const std::string parabola = lastConsoleLine();
    ASSERT_EQ(parabola.size(), 30u);
    EXPECT_GT(std::stof(parabola.substr(0, 10)), 0.0f);
    EXPECT_NEAR(std::stof(parabola.substr(10, 10)), multi::PFZERO, 1e-5);
    EXPECT_FALSE(grayed(kSaveFitted));
    EXPECT_EQ(core::BUSY, 0);

    // Two refinements more, centred on the last zero, come closer still.
    intercept::AnswerDialog(1120, [](Handle d) { PressDlgButton(d, IDOK); });
    choose(kFit);
    EXPECT_NEAR(multi::PFZERO, 0.1f, 0.003f);

    intercept::AnswerSaveFile((dir_ / "fitted").string());
    choose(kSaveFitted);
    EXPECT_EQ(intercept::FileRequests().back().initialFile, (dir_ / "main_fit.xy").string());
    std::ifstream in(dir_ / "fitted.xy", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string line;
    int records = 0;
    int largest = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++records;
        EXPECT_EQ(line.size(), 260u);
        // The fitted pattern follows the main one: both peaks near 1000.
        largest = std::max(largest, std::stoi(line.substr(8, 9)));
        EXPECT_EQ(std::stoi(line.substr(26, 9)), 0);  // order "0": no background
    }
    EXPECT_EQ(records, core::MSTEP(1));
    EXPECT_NEAR(largest, 1000, 40);
}

TEST_F(MultiMenu, EqualRValuesGiveNoMinimumAndClearRestores) {
    open(kExtraXy, write("flat.xy", 10.0, 0.02, 3501, [](int) { return 50; }));
    // A flat main pattern: every trial fits exactly. The trials at whole
    // steps, -0.02, 0.02 and 0.06, leave no rounding in R; their first two
    // are x1 = -x2.
    for (int i = 1; i <= core::MSTEP(1); ++i) core::PATTERN(1, i) = 100.0f;
    answerFit(0, "0.02", true);
    intercept::AnswerBox(IDOK);
    choose(kFit);
    ASSERT_EQ(newBoxes().size(), 1u);
    EXPECT_EQ(newBoxes()[0].caption, "Zero Shift Error");
    EXPECT_EQ(newBoxes()[0].text, "Problems optimizing zero shift");
    EXPECT_EQ(multi::PFZERO, 0.02f);
    EXPECT_TRUE(grayed(kSaveFitted));
    // The columns stay as the third trial left them.
    EXPECT_NEAR(core::CMIN(1), 10.06f, 1e-4);

    intercept::AnswerDialog(1120, [](Handle d) { PressDlgButton(d, 1140); });
    choose(kFit);
    EXPECT_EQ(multi::PFZERO, 0.0f);
    EXPECT_EQ(multi::PFSCALE, 1.0f);
    EXPECT_EQ(core::MSTEP(1), kRampPoints);
    EXPECT_FLOAT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(core::PATTERN(5, 1), 50.0f);
    EXPECT_EQ(core::PATTERN(1, 1), 100.0f);
    EXPECT_EQ(multi::PFRFACTOR, 0.5f);
    EXPECT_EQ(StatusBarGetText(window::HWNDSTATUS, 1), "Cycle   0  R= 0.5000");
}

TEST_F(MultiMenu, FitRefusesAShiftBeyondTheMainRange) {
    open(kExtraXy, write("e.xy", 10.0, 0.02, 3501, [](int j) { return j; }));
    answerFit(0, "75", false);
    intercept::AnswerBox(IDOK);
    choose(kFit);
    ASSERT_EQ(newBoxes().size(), 1u);
    EXPECT_EQ(newBoxes()[0].text, "Incompatible pattern intervals");
    EXPECT_EQ(core::MSTEP(1), kRampPoints);
    EXPECT_EQ(core::MSTEP(5), kRampPoints);
    EXPECT_TRUE(grayed(kSaveFitted));
}

TEST_F(MultiMenu, SaveWritesOneRecordPerMainPoint) {
    const std::string main = write("quartz.xy", 5.0, 0.02, 3751, [](int j) { return 100 + j % 7; });
    open(kOpenXy, main);
    open(kExtraXy, write("x.xy", 5.0, 0.02, 3751, [](int) { return 60; }));
    answerFit(2, "0", false);
    choose(kFit);
    intercept::AnswerSaveFile((dir_ / "out.dat").string());
    choose(kSaveFitted);
    EXPECT_EQ(intercept::FileRequests().back().initialFile, (dir_ / "quartz_fit.xy").string());
    std::ifstream in(dir_ / "out.dat", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l.back() == '\r' ? l.substr(0, l.size() - 1) : l);
    ASSERT_EQ(lines.size(), 3751u);
    EXPECT_EQ(lines.front().substr(0, 8), "  5.0000");
    EXPECT_EQ(lines.back().substr(0, 8), " 80.0000");
    EXPECT_EQ(lines.front().size(), 260u);
    // Order "1": the background term is -FITBKGR(1) everywhere.
    EXPECT_EQ(std::stoi(lines[100].substr(26, 9)), static_cast<int>(std::lround(-patternfit::FITBKGR(1))));
    EXPECT_EQ(std::stoi(lines[100].substr(17, 9)), 100 + 101 % 7);

    // A folder that does not exist: the box with its small "e".
    intercept::AnswerSaveFile((dir_ / "none" / "f.xy").string());
    intercept::AnswerBox(IDOK);
    choose(kSaveFitted);
    EXPECT_EQ(newBoxes().back().caption, "File error");
    EXPECT_EQ(newBoxes().back().text, "Error opening xy file");
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(MultiMenu, AFreshCopyFollowsThePatternInColumnFive) {
    open(kExtraXy, write("first.xy", 10.0, 0.02, 3501, [](int) { return 40; }));
    answerFit(0, "0", false);
    choose(kFit);
    EXPECT_NE(multi::PFSCALE, 1.0f);
    // A second pattern, then the first closed: the second moves into
    // column 5 with the fit settings as they were.
    open(kExtraXy, write("second.xy", 10.0, 0.02, 3501, [](int j) { return j % 2 == 0 ? 60 : 80; }));
    choose(kCloseFirst);
    ASSERT_EQ(multi::NMULTI, 1);
    intercept::AnswerDialog(1120, [](Handle d) { PressDlgButton(d, IDOK); });
    choose(kFit);
    // Fitted from the second pattern, not from the copy of the first.
    EXPECT_EQ(core::PATTERN(9, 1), 80.0f);
    EXPECT_EQ(core::PATTERN(9, 2), 60.0f);

    // Save cancelled: the box, no file.
    intercept::AnswerSaveFile("");
    intercept::AnswerBox(IDOK);
    choose(kSaveFitted);
    ASSERT_FALSE(newBoxes().empty());
    EXPECT_EQ(newBoxes().back().caption, "File Error");
    EXPECT_EQ(newBoxes().back().text, "Invalid file selection");
}

TEST_F(MultiMenu, UndoEmptiesTheSetAndGraysItsCommands) {
    open(kExtraXy, write("u.xy", 10.0, 0.02, 3501, [](int) { return 9; }));
    intercept::AnswerDialog(266, [](Handle d) {
        SetDlgItemText(d, 267, "0.04");
        PressDlgButton(d, IDOK);
    });
    choose(kZeroShift);
    choose(kUndo);
    EXPECT_EQ(multi::NMULTI, 0);
    for (int id : {932, kAdd, kFit, kDisplace, kSaveFitted}) EXPECT_TRUE(grayed(id)) << id;
    // The commands themselves do nothing without extra patterns.
    const int before = core::MSTEP(1);
    platform::SendMessage(window::HWNDFRAME, WM_COMMAND, kAdd, 0);
    platform::SendMessage(window::HWNDFRAME, WM_COMMAND, kFit, 0);
    EXPECT_EQ(core::MSTEP(1), before);
    EXPECT_TRUE(newBoxes().empty());
}

}  // namespace
