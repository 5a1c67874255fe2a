// The menu command dispatcher: its id table, the selectors, the three
// special commands and the refusal of commands chosen while one runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dispatcher.h"
#include "app/startup.h"
#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "fourier/state.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/command_ids.h"
#include "window/state.h"

namespace {

using namespace platform;

// Checks the menu command dispatcher against a table of ids, selector values and handler names
// written out by hand. The fixture resets the program defaults and the intercepted dialogs around
// each test, and queues the answers a command will ask for before that command is dispatched. The
// table test walks through every row, and the id test uses the same rows to work out which ids
// must be refused. Further tests cover the soft interrupt, the peak fit that depends on a mode,
// the printed report, and commands that arrive while another one is still open.
struct Expected {
    int id;
    int* selector;  // nullptr: the command writes none
    int value;
    const char* handler;
    int* selector2 = nullptr;
    int value2 = 0;
};

// The command table as the menu lists it, written out independently of the
// dispatcher's own.
std::vector<Expected> expectedCommands() {
    std::vector<Expected> rows;
    // Pairs ids and values by position, so both lists need the same length unless values is empty,
    // which gives 0 throughout. In the first family below, id 213 is third and therefore expects
    // RECENTINDEX 3.
    auto family = [&rows](std::vector<int> ids, int* selector, std::vector<int> values, const char* handler) {
        for (std::size_t k = 0; k < ids.size(); ++k)
            rows.push_back({ids[k], selector, values.empty() ? 0 : values[k], handler});
    };
    auto single = [&rows](int id, const char* handler) { rows.push_back({id, nullptr, 0, handler}); };

    family({211, 212, 213, 214}, &core::RECENTINDEX, {1, 2, 3, 4}, "CmdOpenRecentFile");
    // The values do not rise with the ids: 644 expects 3 while 645 expects 1. Keep both lists in
    // step when an entry is added or moved.
    family({643, 656, 1373, 644, 648, 645, 646, 647, 1370, 1371}, &core::FTYPE, {0, 7, 9, 3, 5, 1, 2, 4, 6, 8},
           "CmdOpenPatternFile");
    // Id 651 expects 3 and 652 expects 2. The test of nested commands relies on 651 leaving FTYPE
    // at 3.
    family({649, 650, 651, 652, 1372}, &core::FTYPE, {0, 1, 3, 2, 4}, "CmdSavePatternFile");
    single(578, "CmdSaveFittedPattern");
    single(1160, "CmdOpenSummaryFile");
    single(1161, "CmdAddToSummaryFile");
    single(1162, "CmdEditSummaryFile");
    single(1163, "CmdCloseSummaryFile");
    // Handler ShowPatternPlot appears here, for 638 and for the PLOTSELECT family. What 579 does
    // beyond that has a test of its own.
    single(579, "ShowPatternPlot");
    single(1201, "CmdShowInformationDialog");
    single(623, "CmdSetWavelengths");
    single(1355, "CmdToggleXGrid");
    single(1356, "CmdToggleYGrid");
    family({1052, 1053, 1054}, &core::XAXISMODE, {1, 2, 3}, "CmdSetXAxisUnit");
    family({1056, 1057}, &core::YAXISMODE, {1, 2}, "CmdSetYAxisScale");
    single(1206, "CmdToggleDebugMode");
    single(661, "CmdCreateScript");
    single(662, "CmdOpenScript");
    single(663, "CmdEditScript");
    single(664, "CmdRunScript");
    single(697, "CmdAutoDivergenceCorrection");
    single(696, "CmdAlpha2Stripping");
    single(1351, "CmdCylinderAbsorptionCorrection");
    single(1352, "CmdFlatPlateAbsorptionCorrection");
    single(615, "CmdZeroShift");
    single(617, "CmdTruncatePattern");
    single(692, "CmdExcludeRegions");
    single(618, "CmdAddPolynomial");
    single(1410, "CmdLpCorrection");
    single(619, "CmdScalePattern");
    single(620, "CmdSmoothPattern");
    single(621, "CmdSavitzkyGolayFilter");
    single(695, "CmdChebyshevFit");
    single(622, "CmdConvertPattern");
    family({1381, 1382}, &corrections::EDDIRECTION, {1, 2}, "CmdEnergyAngleConversion");
    family({654, 655}, &fourier::FOURIERDIR, {1, 2}, "CmdFourierTransform");
    single(698, "CmdCalibratePattern");
    single(624, "CmdEditPatternFile");
    single(635, "CmdUndoModification");
    family({926, 657, 1374, 927, 928, 929, 942, 930, 941, 931}, &core::FTYPE, {0, 7, 9, 3, 5, 1, 4, 2, 6, 8},
           "OpenMultiplePattern");
    single(939, "CmdDisplaceMultiplePatterns");
    family({933, 934, 935, 936}, &multi::PATTSLOT, {1, 2, 3, 4}, "CloseMultiplePattern");
    single(937, "AddMultiplePattern");
    single(938, "FitMultiplePatterns");
    single(940, "SaveFittedPatterns");
    // The background kind is set by the load itself once the file is accepted.
    family({1190, 1191, 1192, 1193, 1194}, &core::FTYPE, {0, 3, 5, 1, 2}, "LoadUserBackground");
    // A family of one, because only family can attach a selector: 690 must write 5 to BKGTYPE.
    family({690}, &corrections::BKGTYPE, {5}, "ApplyRefinedBackground");
    single(595, "ScaleBackground");
    single(596, "ScaleBackgroundToInterval");
    single(691, "SubtractBackground");
    single(589, "CalcCrystallinity");
    single(1196, "SaveBackground");
    single(591, "ClearBackground");
    single(598, "AutoSubtractBackground");
    single(597, "CmdAutoSubtractOptions");
    single(626, "SearchPeaks");
    single(629, "CmdPeakSearchOptions");
    single(627, "StartManualPeakSearch");
    // Ids 630 and 709 reach the same handler, so only PRINTSELECT, 1 here and 2 there, tells the
    // two lists apart.
    family({630}, &display::PRINTSELECT, {1}, "CmdPrintPeakList");
    single(631, "SavePeakList");
    single(632, "LoadPeakList");
    single(633, "EditPeakFile");
    single(634, "ClearPeakList");
    single(681, "FitSinglePeak");
    single(682, "CmdSinglePeakFitOptions");
    single(683, "FitMultiplePeaks");  // with MPFITMODE 2, as the table test sets it
    single(684, "CmdMultiplePeakFitOptions");
    single(710, "RunGeneralPeakFit");
    single(711, "SavePatternFitFile");
    single(712, "LoadPatternFitFile");
    single(713, "EditPatternFitFile");
    family({709}, &display::PRINTSELECT, {2}, "CmdPrintPeakList");
    single(717, "ViewFitOutputFile");
    single(714, "ClearPatternFit");
    single(715, "ToggleIndividualProfiles");
    single(716, "SaveIndividualProfiles");
    family({685, 686}, &display::WIDTHPLOTKIND, {1, 2}, "CmdShowWidthPlot");
    // Shares WIDTHPLOTKIND with the family above; here the handler name makes the difference.
    family({687, 688}, &display::WIDTHPLOTKIND, {1, 2}, "CmdShowSizePlot");
    single(671, "CmdRunTreor90");
    single(672, "CmdRunIto");
    single(675, "CmdViewIndexingOutput");
    single(676, "CmdPlotTreorSolutions");
    single(678, "CmdPlotItoSolutions");
    single(677, "CmdUnitCellRefinement");
    single(638, "ShowPatternPlot");
    family({639, 640, 641, 642, 1195}, &display::PLOTSELECT, {1, 2, 3, 4, 5}, "ShowPatternPlot");
    // The soft interrupt runs no handler, so the expected name is empty and the flag is its whole
    // effect.
    family({614}, &core::INTERRUPT, {1}, "");
    return rows;
}

// Every selector the dispatcher writes, to see that a command changed no other.
std::vector<int*> allSelectors() {
    // INTERRUPT has to stay last: the soft interrupt test reaches it through back(). A selector
    // missing from this list would escape the checks for unwanted changes.
    return {&core::RECENTINDEX, &core::FTYPE,          &display::PLOTSELECT,    &display::PLOTMODE,
            &display::PRINTSELECT, &display::WIDTHPLOTKIND, &corrections::BKGTYPE, &fourier::FOURIERDIR,
            &corrections::EDDIRECTION, &multi::PATTSLOT,  &core::XAXISMODE,      &core::YAXISMODE,
            &peaks::ICONTINUE,    &core::INTERRUPT};
}

std::vector<int> snapshot() {
    // Values follow the order of allSelectors, so two snapshots can be compared entry by entry.
    std::vector<int> values;
    for (int* s : allSelectors()) values.push_back(*s);
    return values;
}

int dispatch(int id) { return app::DispatchMenuCommand(id); }

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The off and on pair is the fixture's reset of the intercept; the table test repeats it
        // after each row.
        intercept::Off();
        intercept::On();
        // The program's dialogs and calls upward, as at start-up: whether an
        // earlier test started the program must not matter.
        app::RegisterCallbacks();
        core::InitProgramDefaults();
        // With the recent file names blank, the recent-file commands stop at the "Unrecognized
        // extension" box instead of opening a file that an earlier test left in the list.
        for (int k = 1; k <= core::kRecentFiles; ++k) core::OLDFILE(k).clear();
    }
    void TearDown() override {
        intercept::Off();
        intercept::On();
        // Tests here leave selectors changed, INTERRUPT at 1 for one, and those values must not
        // reach the tests that follow.
        core::InitProgramDefaults();
    }
    // Answers for the commands that ask: each gives up at its first question.
    static void answerTheQuestionsOf(const std::string& handler) {
        // Answers must be queued before the dispatch, because the command asks for them while it
        // runs. Each branch matches the handler name exactly as the table spells it, so a renamed
        // handler needs its branch renamed too. A handler with no branch is expected to finish
        // without asking.
        if (handler == "CmdOpenRecentFile") intercept::AnswerBox(IDOK);  // "Unrecognized extension"
        if (handler == "SaveBackground" || handler == "SaveFittedPatterns") {
            // A command that first asks for a file and then complains needs both answers: one for
            // the file dialog, one for the message box that follows.
            intercept::AnswerSaveFile("");
            intercept::AnswerBox(IDOK);  // "Invalid file selection"
        }
        if (handler == "CmdOpenPatternFile" || handler == "LoadUserBackground" || handler == "OpenMultiplePattern") {
            intercept::AnswerOpenFile("");
            intercept::AnswerBox(IDOK);  // "Invalid file selection"
        }
        // Both saves open the same format dialog, 290; Cancel there ends them before any file is
        // asked for.
        if (handler == "CmdSavePatternFile" || handler == "CmdSaveFittedPattern")
            intercept::AnswerDialog(290, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        if (handler == "CmdSetWavelengths")
            intercept::AnswerDialog(440, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        if (handler == "SavePatternFitFile") intercept::AnswerBox(IDOK);      // "No peaks in list"
        if (handler == "SaveIndividualProfiles") intercept::AnswerBox(IDOK);  // "Show Individual Profiles First"
        if (handler == "LoadPatternFitFile" || handler == "EditPatternFitFile" || handler == "ViewFitOutputFile") {
            intercept::AnswerOpenFile("");
            intercept::AnswerBox(IDOK);  // "Invalid file selection"
        }
        if (handler == "CmdPrintPeakList" || handler == "SavePeakList")
            intercept::AnswerBox(IDOK);  // "No peaks in list"
        if (handler == "LoadPeakList" || handler == "EditPeakFile") {
            intercept::AnswerOpenFile("");
            intercept::AnswerBox(IDOK);  // "Invalid file selection"
        }
        if (handler == "FitSinglePeak") intercept::AnswerBox(IDOK);  // "Peak fit error": no range shown
        if (handler == "CmdTruncatePattern")
            intercept::AnswerDialog(221, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        if (handler == "CmdAutoSubtractOptions")
            intercept::AnswerDialog(1175, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        // Declining the question ends the command without the subtraction, so later rows do not
        // work on a changed pattern.
        if (handler == "AutoSubtractBackground") intercept::AnswerBox(IDCANCEL);  // "Subtract now?"
        if (handler == "SubtractBackground") intercept::AnswerBox(IDCANCEL);      // "Subtract?"
        if (handler == "ScaleBackground")
            intercept::AnswerDialog(310, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        if (handler == "ScaleBackgroundToInterval")
            intercept::AnswerDialog(313, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        if (handler == "CalcCrystallinity")
            intercept::AnswerDialog(1170, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        if (handler == "CmdCalibratePattern") {
            intercept::AnswerOpenFile("");
            intercept::AnswerBox(IDOK);  // "Invalid file selection"
        }
        if (handler == "CmdEditPatternFile") intercept::AnswerEditor([](const std::string&) {});
        if (handler == "CmdViewIndexingOutput" || handler == "CmdPlotTreorSolutions" ||
            handler == "CmdPlotItoSolutions") {
            intercept::AnswerOpenFile("");
            intercept::AnswerBox(IDOK);  // "Invalid file selection"
        }
        if (handler == "CmdOpenSummaryFile" || handler == "CmdOpenScript") {
            intercept::AnswerOpenFile("");
            intercept::AnswerBox(IDOK);  // "Invalid file selection", "No script file"
        }
        if (handler == "CmdEditSummaryFile" || handler == "CmdEditScript")
            intercept::AnswerEditor([](const std::string&) {});
        if (handler == "CmdRunScript") intercept::AnswerBox(IDOK);  // "Error opening script file"
        // The commands that open with their own dialog: Cancel there.
        static const std::vector<std::pair<std::string, int>> firstDialogs = {
            {"CmdShowInformationDialog", 1220}, {"CmdCreateScript", 451},
            {"CmdAlpha2Stripping", 1060},       {"CmdCylinderAbsorptionCorrection", 1365},
            {"CmdFlatPlateAbsorptionCorrection", 1360}, {"CmdZeroShift", 266},
            {"CmdExcludeRegions", 1210},        {"CmdAddPolynomial", 230},
            {"CmdLpCorrection", 1401},          {"CmdScalePattern", 238},
            {"CmdSmoothPattern", 241},          {"CmdSavitzkyGolayFilter", 244},
            {"CmdChebyshevFit", 1080},          {"CmdConvertPattern", 300},
            {"CmdEnergyAngleConversion", 1383}, {"CmdDisplaceMultiplePatterns", 946},
            {"CmdPeakSearchOptions", 260},      {"CmdSinglePeakFitOptions", 401},
            {"CmdMultiplePeakFitOptions", 370}, {"RunGeneralPeakFit", 970},
            {"CmdRunTreor90", 330},             {"CmdRunIto", 1330},
            {"CmdUnitCellRefinement", 490},
        };
        // Each handler name occurs once in the list, so at most one dialog answer is queued per
        // command.
        for (const auto& [name, dialog] : firstDialogs)
            if (handler == name) intercept::AnswerDialog(dialog, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        if (handler == "CmdAutoDivergenceCorrection") {
            intercept::AnswerBox(IDCANCEL);  // not the forward correction
            intercept::AnswerBox(IDCANCEL);  // nor the reverse one
        }
    }
};

TEST_F(DispatcherTest, EveryCommandSetsItsSelectorAndReachesItsHandler) {
    const std::vector<Expected> rows = expectedCommands();
    // The two counts guard the hand-written table itself: a dropped row fails here, and an id
    // entered twice leaves the set below smaller than 130. Being ASSERTs, they stop the test
    // before anything is dispatched.
    ASSERT_EQ(rows.size(), 130u);
    std::set<int> ids;
    for (const Expected& row : rows) ids.insert(row.id);
    ASSERT_EQ(ids.size(), 130u);

    for (const Expected& row : rows) {
        // Names the command id in every failure message of this row.
        SCOPED_TRACE(row.id);
        // The reset comes before the settings below, which it could otherwise overwrite.
        core::InitProgramDefaults();
        // The remembered fit files outlive the reset: Edit and View ask anew.
        patternfit::FITFILE.clear();
        patternfit::FITOUTFILE.clear();
        patternfit::FITFILEPATH.clear();
        patternfit::FITOUTPATH.clear();
        // Id 683 picks its handler from this mode; 2 is the one that leads to FitMultiplePeaks, as
        // its row expects.
        peaks::MPFITMODE = 2;
        // No row expects -7, so a match afterwards proves that the command wrote the selector.
        // Without it, a row that expects 0 could pass on a default nobody touched.
        if (row.selector) *row.selector = -7;
        if (row.selector2) *row.selector2 = -7;
        answerTheQuestionsOf(row.handler);
        EXPECT_EQ(dispatch(row.id), 1);
        if (row.selector) {
            EXPECT_EQ(*row.selector, row.value);
        }
        if (row.selector2) {
            EXPECT_EQ(*row.selector2, row.value2);
        }
        EXPECT_EQ(app::LastDispatchedHandler(), row.handler);
        // The busy flag must be released after every command, including those given up at their
        // first question; otherwise the next row would be refused.
        EXPECT_EQ(core::BUSY, 0);
        intercept::Off();
        intercept::On();
    }
}

TEST_F(DispatcherTest, IdsOutsideTheTableReturnZeroAndChangeNothing) {
    std::set<int> known;
    for (const Expected& row : expectedCommands()) known.insert(row.id);
    // A known command goes first, so that "SearchPeaks" is on record as the last handler. An
    // unknown id that was wrongly recorded would replace it.
    ASSERT_EQ(dispatch(626), 1);
    const std::vector<int> before = snapshot();
    // The picks include the direct neighbours of the table's range: 210 lies just below its lowest
    // id, 211, and 1411 just above its highest, 1410.
    std::vector<int> unknown = {-1, 0, 1, 210, 1411, 5000, 65535};
    for (int id = testsupport::kFirstCommandId; id <= testsupport::kLastCommandId; ++id)
        if (!known.count(id)) unknown.push_back(id);
    // Seven ids are picked by hand and the rest are gaps: the 1200 ids from 211 to 1410 less the
    // 130 known ones leave 1070.
    EXPECT_EQ(unknown.size(), 7u + 1070u);
    for (int id : unknown) {
        // The result 0 says that the dispatcher did not take the command, which leaves it to the
        // frame.
        EXPECT_EQ(dispatch(id), 0) << id;
        EXPECT_EQ(app::LastDispatchedHandler(), "SearchPeaks") << id;
    }
    // One comparison after the loop is enough: a selector changed by any of the ids would still
    // show here unless a later id put it back.
    EXPECT_EQ(snapshot(), before);
    // The frame's own commands and the items with no action anywhere.
    for (int id : {583, 584, 585, 586, 587, 600, 610, 611, 612, 613, 700, 701, 702, 703, 1058, 1390})
        EXPECT_FALSE(known.count(id)) << id;
}

TEST_F(DispatcherTest, SoftInterruptSetsOnlyInterrupt) {
    const std::vector<int> before = snapshot();
    EXPECT_EQ(dispatch(614), 1);
    EXPECT_EQ(core::INTERRUPT, 1);
    std::vector<int> after = snapshot();
    // With the one expected change put back, the comparison covers the other 13 selectors.
    after.back() = before.back();  // INTERRUPT is the last selector
    EXPECT_EQ(after, before);
}

TEST_F(DispatcherTest, FitAllPeaksFollowsTheFitMode) {
    struct Case {
        int mode;
        const char* handler;
        int icontinue;
    };
    // Mode 1 fits peak by peak and leaves ICONTINUE alone, while mode 2 fits them together and
    // clears it. Modes 3 and 0 run no handler, yet the command still counts as taken and returns
    // 1.
    for (const Case& c : {Case{1, "FitPeaksOneByOne", 1}, Case{2, "FitMultiplePeaks", 0}, Case{3, "", 1},
                          Case{0, "", 1}}) {
        SCOPED_TRACE(c.mode);
        peaks::MPFITMODE = c.mode;
        // Starts at 1 in every case, so a 0 afterwards can only come from the dispatch under test.
        peaks::ICONTINUE = 1;
        EXPECT_EQ(dispatch(683), 1);
        EXPECT_EQ(app::LastDispatchedHandler(), c.handler);
        EXPECT_EQ(peaks::ICONTINUE, c.icontinue);
    }
}

// A frame of the test's own that records the plot mode Print arrives with.
std::vector<std::pair<unsigned, int>> framePrints;

LResult recordingFrame(Handle window, unsigned message, WParam wParam, LParam lParam) {
    // The mode is noted at the moment the command arrives, because the dispatcher changes it again
    // before it returns. A check after the dispatch would see only the final value.
    if (message == WM_COMMAND) framePrints.emplace_back(loWord(wParam), display::PLOTMODE);
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(DispatcherTest, PrintReportPrintsTheReportPageThenRedrawsThePatternPlot) {
    WindowClass cls;
    cls.name = "DISPATCHERTESTFRAME";
    cls.proc = recordingFrame;
    RegisterWindowClass(cls);
    // The program's own frame handle is set aside, so that commands sent to the frame reach the
    // recording procedure.
    const Handle savedFrame = window::HWNDFRAME;
    window::HWNDFRAME = CreateFrameWindow(cls.name, "test", 0);
    ASSERT_NE(window::HWNDFRAME, 0);
    framePrints.clear();
    // A mode of 3 is neither the 5 expected during the print nor the 1 expected afterwards, so
    // both values must be set by the command.
    display::PLOTMODE = 3;

    EXPECT_EQ(dispatch(579), 1);

    // Exactly one command may reach the frame. The ASSERT also protects the element accesses below
    // from an empty list.
    ASSERT_EQ(framePrints.size(), 1u);
    EXPECT_EQ(framePrints[0].first, 585u);
    EXPECT_EQ(framePrints[0].second, 5);
    EXPECT_EQ(display::PLOTMODE, 1);
    DestroyWindow(window::HWNDFRAME);
    // Restored so that later tests do not send messages to the window just destroyed.
    window::HWNDFRAME = savedFrame;
}

TEST_F(DispatcherTest, CommandsChosenWhileOneRunsAreRefusedButTheSoftInterrupt) {
    // None of these starting values is an expected result, so if the dialog callback never ran,
    // the checks below would fail instead of passing by chance.
    struct Nested {
        int open = -1, interrupt = -1, about = -1, unassigned = -1;
        int ftype = -1, interruptFlag = -1;
        std::size_t fileRequests = 99;
    } nested;
    // The Pattern Format dialog of a save pumps messages: a command chosen
    // meanwhile arrives here.
    intercept::AnswerDialog(290, [&nested](Handle d) {
        // If it ran, 645 would set FTYPE to 1 and ask for a file. The next two values show that
        // neither happened.
        nested.open = dispatch(645);
        nested.ftype = core::FTYPE;
        nested.fileRequests = intercept::FileRequests().size();
        nested.interrupt = dispatch(614);
        // Read at once, while the save is still open, to show that the interrupt takes effect
        // during a running command and not after it.
        nested.interruptFlag = core::INTERRUPT;
        nested.about = dispatch(586);
        nested.unassigned = dispatch(1390);
        // Cancel closes the dialog; the outer save returns only after that.
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(dispatch(651), 1);
    EXPECT_EQ(nested.open, 1);   // taken, so the frame does not forward it
    EXPECT_EQ(nested.ftype, 3);  // the save's format stays
    EXPECT_EQ(nested.fileRequests, 0u);
    EXPECT_EQ(nested.interrupt, 1);
    EXPECT_EQ(nested.interruptFlag, 1);
    EXPECT_EQ(nested.about, 0);  // the frame's own commands stay available
    EXPECT_EQ(nested.unassigned, 0);
    // The save had recorded its own name before its dialog opened, and the interrupt replaced it
    // with an empty one. The refused 645 and the two ids that returned 0 left the record alone.
    EXPECT_EQ(app::LastDispatchedHandler(), "");  // the interrupt was the last command taken

    // Once the save has returned, commands run again.
    EXPECT_EQ(dispatch(626), 1);
    EXPECT_EQ(app::LastDispatchedHandler(), "SearchPeaks");
}

}  // namespace
