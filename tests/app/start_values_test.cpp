/*
 * Checks what core::InitProgramDefaults does to global state spread over many namespaces. The
 * fixture fills those globals with junk before each test, the test body runs the reset, and the
 * results are compared with a table of getters and expected numbers plus a list of texts that must
 * be empty. Further tests cover a second reset in a row, the limit up to which the fit column is
 * cleared, values that must outlive the reset, and menu check marks. Because the globals persist
 * from test to test, the fixture resets again afterwards, and some tests put back by hand values
 * that the reset keeps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/state.h"
#include "display/state.h"
#include "files/state.h"
#include "fourier/state.h"
#include "indexing/state.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/test_menu.h"
#include "window/state.h"

namespace {

// One row of the table: a way to read a global and the number it must hold after a reset. The
// getter is a function, not a stored value, so each call reads the global as it is at that moment.
// Reading through double lets integer flags and floats share one table, since a 32-bit int and a
// float both widen to double without loss.
struct StartValue {
    // Serves as the label in a failure message; rows are not looked up by it.
    const char* name;
    std::function<double()> get;
    // Compared exactly, with no tolerance. A fraction that a float cannot hold exactly must
    // therefore be written with the f suffix: 1.5406f widened to double differs from the double
    // 1.5406. Numbers such as 0.5 or 90.0 are the same in both types and need no suffix.
    double expected;
};

// The values the reset must produce, whatever came before.
const std::vector<StartValue>& startValues() {
    // Built once, on the first call, and shared by the tests. That is fine across resets because
    // the lambdas capture nothing and hold no values. Array elements are addressed from 1, often
    // at the first or last index used, so a row checks that element and not the whole array.
    static const std::vector<StartValue> table = {
        {"BUSY", [] { return core::BUSY; }, 0},
        {"ICUR", [] { return core::ICUR; }, 1},
        {"CWAV(1)", [] { return core::CWAV(1); }, 1.5406f},
        {"CWAV(9)", [] { return core::CWAV(9); }, 1.5406f},
        {"LAMBDA1", [] { return core::LAMBDA1; }, 1.5406f},
        {"LAMBDA2", [] { return core::LAMBDA2; }, 1.54433f},
        {"ALPHA2RATIO", [] { return core::ALPHA2RATIO; }, 0},
        {"XAXISMODE", [] { return core::XAXISMODE; }, 1},
        {"YAXISMODE", [] { return core::YAXISMODE; }, 1},
        {"XGRID", [] { return core::XGRID; }, 0},
        {"YGRID", [] { return core::YGRID; }, 0},
        {"INTERRUPT", [] { return core::INTERRUPT; }, 0},
        {"PLOTSELECT", [] { return display::PLOTSELECT; }, 1},
        {"PLOTMODE", [] { return display::PLOTMODE; }, 0},
        {"ZOOMBOX(4)", [] { return display::ZOOMBOX(4); }, 0},
        {"XPLOTMAX", [] { return display::XPLOTMAX; }, 0},
        {"YPLOTMIN", [] { return display::YPLOTMIN; }, 0},
        {"PICKMODE", [] { return display::PICKMODE; }, 0},
        {"PICKXY(1)", [] { return display::PICKXY(1); }, 0},
        {"CLICKPENDING", [] { return display::CLICKPENDING; }, 0},
        {"MANUALDLGOPEN", [] { return display::MANUALDLGOPEN; }, 0},
        {"DLGOK", [] { return dialogs::DLGOK; }, 0},
        {"UNDOAVAIL", [] { return corrections::UNDOAVAIL; }, 0},
        {"ADDPOLY(6)", [] { return corrections::ADDPOLY(6); }, 0},
        {"EXCLLOW(25)", [] { return corrections::EXCLLOW(25); }, 0},
        {"EXCLHIGH(1)", [] { return corrections::EXCLHIGH(1); }, 0},
        {"SGWINDOW", [] { return corrections::SGWINDOW; }, 9},
        {"LPCHOICE", [] { return corrections::LPCHOICE; }, 1},
        {"ASWINDOW", [] { return corrections::ASWINDOW; }, 201},
        {"ASCYCLES", [] { return corrections::ASCYCLES; }, 25},
        {"ASSCALEMODE", [] { return corrections::ASSCALEMODE; }, 1},
        {"ASMAXDEV", [] { return corrections::ASMAXDEV; }, 5.0},
        {"FLATPLATE(1)", [] { return corrections::FLATPLATE(1); }, 45.0},
        {"FLATPLATE(2)", [] { return corrections::FLATPLATE(2); }, 0},
        {"EDWAVE", [] { return corrections::EDWAVE; }, 1.5406f},
        {"EDTWOTHETA", [] { return corrections::EDTWOTHETA; }, 90.0},
        {"A2RATIO", [] { return corrections::A2RATIO; }, 0.5},
        {"A2HISTSTEP", [] { return corrections::A2HISTSTEP; }, 4},
        {"A2NSTART", [] { return corrections::A2NSTART; }, 5},
        {"A2INTERP", [] { return corrections::A2INTERP; }, 1},
        {"BKGNTERMS", [] { return corrections::BKGNTERMS; }, 0},
        {"SRCHSMOOTH", [] { return peaks::SRCHSMOOTH; }, 15},
        {"SRCHMINFWHM", [] { return peaks::SRCHMINFWHM; }, 0.05f},
        {"SRCHMAXFWHM", [] { return peaks::SRCHMAXFWHM; }, 0.4f},
        {"SRCHSIGMA", [] { return peaks::SRCHSIGMA; }, 2.0},
        {"NPEAKS", [] { return peaks::NPEAKS; }, 0},
        {"SPFWIDTH", [] { return peaks::SPFWIDTH; }, 0.5},
        {"SPFNHWINIT", [] { return peaks::SPFNHWINIT; }, 5},
        {"SPFNHWFINAL", [] { return peaks::SPFNHWFINAL; }, 3},
        {"SPFHWTOL", [] { return peaks::SPFHWTOL; }, 2.0},
        {"SCHERRERK", [] { return peaks::SCHERRERK; }, 1.0},
        {"INSTMODE", [] { return peaks::INSTMODE; }, 1},
        {"INSTMINHW", [] { return peaks::INSTMINHW; }, 0.1f},
        {"INSTPOLY(4)", [] { return peaks::INSTPOLY(4); }, 0},
        {"MPFITMODE", [] { return peaks::MPFITMODE; }, 2},
        {"IFWHMMODE", [] { return peaks::IFWHMMODE; }, 3},
        {"ISHAPEMODE", [] { return peaks::ISHAPEMODE; }, 3},
        {"MPCHEBORDER", [] { return peaks::MPCHEBORDER; }, 2},
        {"STARTW", [] { return peaks::STARTW; }, 0.01f},
        {"STARTG1", [] { return peaks::STARTG1; }, 0.5},
        {"ICONTINUE", [] { return peaks::ICONTINUE; }, 0},
        {"BKGPAR(15)", [] { return peaks::BKGPAR(15); }, 0},
        {"PEAKPAR(12)", [] { return peaks::PEAKPAR(12); }, 0},
        {"FITPOSMODE", [] { return patternfit::FITPOSMODE; }, 2},
        {"FITCELL(3)", [] { return patternfit::FITCELL(3); }, 10},
        {"FITCELL(6)", [] { return patternfit::FITCELL(6); }, 90},
        {"FITCELLC(6)", [] { return patternfit::FITCELLC(6); }, 0},
        {"FITFWHMC(9)", [] { return patternfit::FITFWHMC(9); }, 0},
        {"FITPSC(9)", [] { return patternfit::FITPSC(9); }, 0},
        {"NBKGPAR", [] { return patternfit::NBKGPAR; }, 5},
        {"FITBKGR(15)", [] { return patternfit::FITBKGR(15); }, 0},
        {"FITZERO", [] { return patternfit::FITZERO; }, 0},
        {"LSCYCLES", [] { return patternfit::LSCYCLES; }, 25},
        {"LSBKGCYCLES", [] { return patternfit::LSBKGCYCLES; }, 1},
        {"LSMAXSHIFT", [] { return patternfit::LSMAXSHIFT; }, 0.3f},
        {"LSNFWHM", [] { return patternfit::LSNFWHM; }, 6.0},
        {"LSDAMPING", [] { return patternfit::LSDAMPING; }, 1.05f},
        {"LSMINSEP", [] { return patternfit::LSMINSEP; }, 0.1f},
        {"LSMIN2TH", [] { return patternfit::LSMIN2TH; }, 5.0},
        {"LSMAX2TH", [] { return patternfit::LSMAX2TH; }, 150.0},
        {"SHOWPROF", [] { return patternfit::SHOWPROF; }, 0},
        {"TREORVOL", [] { return indexing::TREORVOL; }, 0},
        {"TREORCHOICE", [] { return indexing::TREORCHOICE; }, -1},
        {"TREORNIX", [] { return indexing::TREORNIX; }, -1},
        {"ITOFOM", [] { return indexing::ITOFOM; }, 0},
        {"ITOLINES", [] { return indexing::ITOLINES; }, 0},
        {"ITOFORM", [] { return indexing::ITOFORM; }, -1},
        {"UNITCELL(1)", [] { return indexing::UNITCELL(1); }, 10},
        {"UNITCELL(5)", [] { return indexing::UNITCELL(5); }, 90},
        {"LAUECLASS", [] { return indexing::LAUECLASS; }, 1},
        {"CENTERING", [] { return indexing::CENTERING; }, 1},
        {"LAUEOK", [] { return indexing::LAUEOK; }, 0},
        {"UCREFZERO", [] { return indexing::UCREFZERO; }, 0},
        {"FOURIERSTATE", [] { return fourier::FOURIERSTATE; }, 0},
        {"PATTSLOT", [] { return multi::PATTSLOT; }, 0},
        {"NMULTI", [] { return multi::NMULTI; }, 0},
        {"DISPLINT", [] { return multi::DISPLINT; }, 0},
        {"PFCHEBORDER", [] { return multi::PFCHEBORDER; }, 1},
        {"PFSCALE", [] { return multi::PFSCALE; }, 1.0},
        {"PFREFSCALE", [] { return multi::PFREFSCALE; }, 1},
        {"PFZERO", [] { return multi::PFZERO; }, 0},
        {"PFREFZERO", [] { return multi::PFREFZERO; }, 0},
        {"SCRIPTMODE", [] { return script::SCRIPTMODE; }, 0},
    };
    return table;
}

// Returns copies of the texts as they are now, so a list taken before a second reset is not
// changed by it. The order is fixed, ten named texts and then the header lines, which lets two
// lists be compared element by element.
std::vector<std::string> resetTexts() {
    std::vector<std::string> t = {core::SAMPLE, core::COLLDATE, core::DIFFRACTOMETER, core::REMARKS,
                                  corrections::A2WEIGHTFILE, peaks::PEAKFILE, indexing::TREORFILE,
                                  indexing::ITOFILE, indexing::INDEXOUTFILE, indexing::INDEXFILE};
    // Header lines count from 1, so the last index is kGdfHeaderLines itself.
    for (int i = 1; i <= files::kGdfHeaderLines; ++i) t.push_back(files::GDFINFO(i));
    return t;
}

// Puts junk into reset and surviving values alike.
void scramble() {
    // A row of the table proves that the reset writes a value only if the junk given here differs
    // from the expected number, as with ICUR, 3 here against 1 after the reset. Keep that in mind
    // when adding a row or changing a start value.
    core::BUSY = 1;
    core::ICUR = 3;
    core::CWAV.fill(0.7093f);
    core::LAMBDA1 = core::LAMBDA2 = 0.7f;
    core::ALPHA2RATIO = 0.5f;
    core::XAXISMODE = 3;
    core::YAXISMODE = 2;
    core::XGRID = core::YGRID = 1;
    core::INTERRUPT = 1;
    core::SAMPLE = core::COLLDATE = core::DIFFRACTOMETER = core::REMARKS = "x";
    for (int i = 1; i <= files::kGdfHeaderLines; ++i) files::GDFINFO(i) = "header";
    display::PLOTSELECT = 4;
    display::PLOTMODE = 5;
    display::ZOOMBOX.fill(7);
    display::XPLOTMAX = display::YPLOTMIN = 3.0f;
    display::PICKMODE = display::CLICKPENDING = display::MANUALDLGOPEN = 1;
    display::PICKXY(1) = 12.5f;
    dialogs::DLGOK = 2;
    corrections::UNDOAVAIL = 1;
    corrections::ADDPOLY.fill(1.0f);
    corrections::EXCLLOW.fill(2.0f);
    corrections::EXCLHIGH.fill(3.0f);
    // One number serves all four because 77 matches none of their start values, which are 9, 1,
    // 201 and 5.
    corrections::SGWINDOW = corrections::LPCHOICE = corrections::ASWINDOW = corrections::A2NSTART = 77;
    corrections::FLATPLATE.fill(1.0f);
    corrections::EDWAVE = corrections::A2RATIO = corrections::ASMAXDEV = 9.0f;
    corrections::A2WEIGHTFILE = "w.dat";
    corrections::BKGNTERMS = 7;
    peaks::NPEAKS = 3;
    // Gives 21, 22 and 23 for the three peaks, so that FitClearedOverMainPatternOnly can see them
    // go to 0.
    for (int p = 1; p <= 3; ++p) peaks::PEAKS(1, p) = 20.0f + p;
    peaks::PEAKFILE = "a.pks";
    peaks::SRCHSMOOTH = peaks::MPFITMODE = peaks::IFWHMMODE = peaks::ICONTINUE = 1;
    peaks::SRCHSIGMA = peaks::STARTW = peaks::SCHERRERK = 4.0f;
    peaks::INSTPOLY.fill(1.0f);
    peaks::BKGPAR.fill(1.0f);
    peaks::PEAKPAR.fill(1.0f);
    patternfit::FITPOSMODE = 1;
    // The cell start values are 10 for a length and 90 for an angle, so 5 in every element differs
    // from both.
    patternfit::FITCELL.fill(5.0f);
    patternfit::FITCELLC.fill(1);
    patternfit::FITFWHMC.fill(1);
    patternfit::FITPSC.fill(1);
    patternfit::FITBKGR.fill(1.0f);
    patternfit::FITZERO = 0.1f;
    // Here zero is the junk: the start values are 25, 1 and 5.
    patternfit::LSCYCLES = patternfit::LSBKGCYCLES = patternfit::NBKGPAR = 0;
    patternfit::LSMIN2TH = patternfit::LSMAX2TH = patternfit::LSDAMPING = 8.0f;
    patternfit::SHOWPROF = 1;
    indexing::TREORFILE = indexing::ITOFILE = indexing::INDEXOUTFILE = indexing::INDEXFILE = "f";
    indexing::TREORVOL = indexing::ITOFOM = 100.0f;
    indexing::TREORCHOICE = indexing::TREORNIX = indexing::ITOFORM = indexing::ITOLINES = 4;
    indexing::UNITCELL.fill(4.0f);
    indexing::LAUECLASS = indexing::CENTERING = 5;
    indexing::LAUEOK = indexing::UCREFZERO = 1;
    fourier::FOURIERSTATE = 1;
    multi::PATTSLOT = multi::NMULTI = 2;
    multi::DISPLINT = multi::PFZERO = 3.0f;
    multi::PFCHEBORDER = multi::PFREFSCALE = multi::PFREFZERO = 0;
    multi::PFSCALE = 0.0f;
    script::SCRIPTMODE = 1;
    // The main pattern gets five points while column 4 is filled at six. Point 6 then shows
    // whether the reset stops at MSTEP(1) or runs past it.
    core::MSTEP(1) = 5;
    for (int i = 1; i <= 6; ++i) core::PATTERN(4, i) = 1.0f;
}

// Uses EXPECT rather than ASSERT, so one run reports every wrong value instead of stopping at the
// first.
void expectStartValues() {
    for (const StartValue& v : startValues()) EXPECT_EQ(v.get(), v.expected) << v.name;
    for (const std::string& t : resetTexts()) EXPECT_EQ(t, "");
}

// Brackets each test with junk before and a reset after. GoogleTest makes a new fixture object per
// test, but the state under test is global and would otherwise leak into the next one.
class StartValuesTest : public ::testing::Test {
protected:
    void SetUp() override { scramble(); }
    // Runs even when an assertion ended the test early. It brings back only what the reset itself
    // writes; values that survive a reset stay as the test left them unless the test restores
    // them.
    void TearDown() override { core::InitProgramDefaults(); }
};

TEST_F(StartValuesTest, ResetGivesStartValues) {
    core::InitProgramDefaults();
    expectStartValues();
}

// The first reset starts from junk, the second from the start values. A reset that toggled,
// accumulated or depended on its own earlier results would give two different snapshots.
TEST_F(StartValuesTest, ResetTwiceEqualsOnce) {
    core::InitProgramDefaults();
    std::vector<double> once;
    for (const StartValue& v : startValues()) once.push_back(v.get());
    const std::vector<std::string> onceTexts = resetTexts();
    // Point 2 lies within the five points of the main pattern, so this is a value the reset has
    // cleared.
    const float column4 = core::PATTERN(4, 2);
    core::InitProgramDefaults();
    std::vector<double> twice;
    for (const StartValue& v : startValues()) twice.push_back(v.get());
    EXPECT_EQ(once, twice);
    EXPECT_EQ(onceTexts, resetTexts());
    EXPECT_EQ(core::PATTERN(4, 2), column4);
}

TEST_F(StartValuesTest, FitClearedOverMainPatternOnly) {
    // Set before the reset because it reads them: the three widths are copied into FITFWHM and
    // DEFSHAPE(1) into FITPS.
    core::MINU = 0.004f;
    core::MINV = -0.002f;
    core::MINW = 0.03f;
    core::DEFSHAPE(1) = 0.6f;
    corrections::BKGMIN2TH = 12.0f;
    core::InitProgramDefaults();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(core::PATTERN(4, i), 0.0f) << i;
    EXPECT_EQ(core::PATTERN(4, 6), 1.0f);  // beyond MSTEP(1)
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(peaks::PEAKS(1, p), 0.0f);
    // The offsets 0 and 3 address two sets of parameters, FITFWHM 1 to 3 and 4 to 6, and both must
    // receive the same numbers. Exact comparison works because the values are copied, not
    // computed.
    for (int half : {0, 3}) {
        EXPECT_EQ(patternfit::FITFWHM(half + 1), 0.004f);
        EXPECT_EQ(patternfit::FITFWHM(half + 2), -0.002f);
        EXPECT_EQ(patternfit::FITFWHM(half + 3), 0.03f);
        EXPECT_EQ(patternfit::FITPS(half + 1), 0.6f);
        EXPECT_EQ(patternfit::FITPS(half + 2), 0.0f);
    }
    // Unlike the fit values, this limit must come through the reset untouched.
    EXPECT_EQ(corrections::BKGMIN2TH, 12.0f);
    // Put back before TearDown runs the reset again, which then fills each FITFWHM set with 0, 0
    // and 0.02 and the first FITPS value with 0.5 instead of this test's numbers.
    core::MINU = core::MINV = 0.0f;
    core::MINW = 0.02f;
    core::DEFSHAPE(1) = 0.5f;
}

// The counterpart of the table: these globals belong to the user's session, loaded data or
// results, and a reset must leave them alone. A global moved from one group to the other has to
// move between this test and the table too.
TEST_F(StartValuesTest, SurvivorsKeepTheirValues) {
    core::DEBUGMODE = 1;
    core::DIR = "D:\\data\\";
    core::FILENAME = "a.xy";
    core::FILESTEM = "a";
    core::FILEBASE = "a";
    core::OUTFILE(1) = "out.xy";
    core::OLDFILE(1) = "D:\\data\\a.xy";
    core::OLDFILE(4) = "C:\\b.gdf";
    core::DEPARTMENT = "Dept";
    core::COMPANY = "Co";
    core::ADDRESS = "Street 1";
    core::EDITOR = "vi";
    core::FTYPE = 7;
    core::RECENTINDEX = 2;
    core::INITCMD = 1;
    core::MINW = 0.03f;
    // Column 1 must keep its data, whereas column 4 of the same array is cleared over the main
    // pattern.
    core::PATTERN(1, 1) = 99.0f;
    core::CMIN(1) = 10.0f;
    peaks::INSTUVW(3) = 0.03f;
    corrections::NEXCL = 3;
    corrections::BKGTYPE = 5;
    corrections::BKGMAX2TH = 80.0f;
    corrections::CRYSTLO = 15.0f;
    corrections::CRYSTHI = 70.0f;
    corrections::CRYSTALLINITY = 0.4f;
    corrections::EDDIRECTION = 2;
    corrections::BKGFILE(4) = "bkg.xy";
    corrections::CALFILE = "c.cal";
    corrections::SMOOTHFACTOR = 11;
    files::GRIDSTART = 5.0f;
    indexing::INDEXSOL(1, 1) = 5.43f;
    indexing::NSOL = 3;
    indexing::SELSOL = 2;
    multi::PFRFACTOR = 0.12f;
    multi::MULTIFILE(2) = "m.xy";
    script::SUMFILE = "s.sum";
    script::NSUMFILES = 4;
    script::SUMOPEN = 1;
    patternfit::FITFILE = "f.fit";

    core::InitProgramDefaults();

    EXPECT_EQ(core::DEBUGMODE, 1);
    EXPECT_EQ(core::DIR, "D:\\data\\");
    EXPECT_EQ(core::FILENAME, "a.xy");
    EXPECT_EQ(core::FILEBASE, "a");
    EXPECT_EQ(core::OUTFILE(1), "out.xy");
    EXPECT_EQ(core::OLDFILE(1), "D:\\data\\a.xy");
    EXPECT_EQ(core::OLDFILE(4), "C:\\b.gdf");
    EXPECT_EQ(core::DEPARTMENT, "Dept");
    EXPECT_EQ(core::COMPANY, "Co");
    EXPECT_EQ(core::ADDRESS, "Street 1");
    EXPECT_EQ(core::EDITOR, "vi");
    EXPECT_EQ(core::FTYPE, 7);
    EXPECT_EQ(core::RECENTINDEX, 2);
    EXPECT_EQ(core::MINW, 0.03f);
    EXPECT_EQ(core::PATTERN(1, 1), 99.0f);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(peaks::INSTUVW(3), 0.03f);
    EXPECT_EQ(corrections::NEXCL, 3);
    EXPECT_EQ(corrections::BKGTYPE, 5);
    EXPECT_EQ(corrections::BKGMAX2TH, 80.0f);
    EXPECT_EQ(corrections::CRYSTLO, 15.0f);
    EXPECT_EQ(corrections::CRYSTHI, 70.0f);
    EXPECT_EQ(corrections::CRYSTALLINITY, 0.4f);
    EXPECT_EQ(corrections::EDDIRECTION, 2);
    // File names are not treated alike: this one and FITFILE stay, while A2WEIGHTFILE and PEAKFILE
    // are emptied.
    EXPECT_EQ(corrections::BKGFILE(4), "bkg.xy");
    EXPECT_EQ(corrections::CALFILE, "c.cal");
    EXPECT_EQ(corrections::SMOOTHFACTOR, 11);
    EXPECT_EQ(files::GRIDSTART, 5.0f);
    EXPECT_EQ(indexing::INDEXSOL(1, 1), 5.43f);
    // The solution count and selection outlive the reset although UNITCELL goes back to its start
    // values.
    EXPECT_EQ(indexing::NSOL, 3);
    EXPECT_EQ(indexing::SELSOL, 2);
    EXPECT_EQ(multi::PFRFACTOR, 0.12f);
    EXPECT_EQ(multi::MULTIFILE(2), "m.xy");
    EXPECT_EQ(script::SUMFILE, "s.sum");
    EXPECT_EQ(script::NSUMFILES, 4);
    EXPECT_EQ(script::SUMOPEN, 1);
    EXPECT_EQ(patternfit::FITFILE, "f.fit");

    // TearDown's reset keeps these two, so they are put back by hand. MINW also feeds the fit
    // widths at each reset.
    core::DEBUGMODE = 0;
    core::MINW = 0.02f;
}

// The check marks of the axis and grid items follow the reset values; the
// fit's "Show Individual Profiles" loses its mark.
TEST_F(StartValuesTest, MenuCheckMarksFollowTheReset) {
    using namespace platform;
    std::vector<MenuItemTemplate> items;
    // The last argument sets the mark each item starts with: all are checked except 1052. The
    // reset must therefore add the mark to 1052 and remove it from 1053, 1054, 1057, 1355, 1356
    // and 715.
    for (int id : {1052, 1053, 1054, 1056, 1057, 1355, 1356, 715, 1206})
        items.push_back(testsupport::menuItem(id, "item " + std::to_string(id), id != 1052));
    const Handle menu = testsupport::loadTestMenu("StartValuesTestMenu", {testsupport::menuPopup("&Settings", items)});
    // Stops here, before the global handle is touched, so a menu that failed to load leaves
    // nothing to restore.
    ASSERT_NE(menu, 0);
    // The test menu stands in for the main menu during the reset. The checks below are EXPECTs,
    // which do not return early, so the line that restores this handle is reached even when a mark
    // is wrong.
    const Handle saved = window::HMENUMAIN;
    window::HMENUMAIN = menu;

    app::RegisterCallbacks();  // as at start-up: the program's commands own the check marks
    core::InitProgramDefaults();
    for (int id : {1052, 1053, 1054, 1056, 1057, 1355, 1356, 715, 1206}) {
        // MF_BYCOMMAND looks the item up by its id rather than its position, and the mask picks
        // the check mark out of the other state bits.
        const bool checked = (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
        const bool expected = id == 1052 || id == 1056 || id == 1206;  // 1206 is not the reset's
        EXPECT_EQ(checked, expected) << id;
    }
    // Must happen before TearDown, whose reset would otherwise still find the test menu here.
    window::HMENUMAIN = saved;
}

}  // namespace
