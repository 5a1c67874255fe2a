// The fit file and the profile file written and read by path, as a test or a
// script gives them: no started program, no dialog, no box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "fit_fixture.h"
#include "indexing/state.h"
#include "lib/keyword_records.h"
#include "patternfit/pattern_fit_runs.h"
#include "support/paths.h"

namespace patternfittest {
namespace {

namespace fs = std::filesystem;
namespace pf = patternfit;
using indexing::CENTERING;
using indexing::LAUECLASS;
using peaks::NPEAKS;
using peaks::PEAKS;

// The fit file written and read by path, as a test or a script gives it:
// no started program, no dialog, no box.
class FitFileByPath : public FitState {
protected:
    void SetUp() override {
        FitState::SetUp();
        grid(5.0f, 0.02f, 7251);
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> out;
        std::ifstream in(folder / name);
        for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.find('\r')));
        return out;
    }

    const testsupport::ScratchFolder scratch{"morvane_fitpath"};
    const fs::path& folder = scratch.path;
    const std::string& dir = scratch.dir;
};

TEST_F(FitFileByPath, SavedFitLoadsBackAndNamesTheFile) {
    LAUECLASS = 16;
    CENTERING = 5;
    pf::FITCELL(1) = 5.4311f;
    pf::FITZERO = -0.0123f;
    NPEAKS = 1;
    const float peak[] = {28.447f, 1234.0f, 0.1f, 0.5f, 0.1f, 0.5f, 4020100.0f + 1 + 200 + 40000, 8.0f};
    for (int r = 1; r <= 8; ++r) PEAKS(r, 1) = peak[r - 1];
    core::DIR = "/elsewhere/";
    const pf::PatternFitOutcome saved = pf::SavePatternFitFile(dir, "quartz.fit");
    EXPECT_TRUE(saved.done);
    EXPECT_EQ(saved.caption, "");
    EXPECT_EQ(core::DIR, dir);
    EXPECT_EQ(pf::FITFILE, "quartz.fit");
    EXPECT_EQ(pf::FITFILEPATH, dir + "quartz.fit");
    const std::vector<std::string> written = lines("quartz.fit");
    ASSERT_EQ(written.size(), 17u);
    // Key and six blanks, then 2i5; 3i4, f7.0, f9.4, 4f8.4, f8.0 by hand.
    EXPECT_EQ(written[0], "LATT         16    5");
    EXPECT_EQ(written[12], "ZETT       -0.012300");
    EXPECT_EQ(written[16], "REFL         1   1   1  1234.  28.4470  0.1000  0.5000  0.1000  0.5000      8.");

    LAUECLASS = CENTERING = 1;
    pf::FITCELL(1) = 10.0f;
    pf::FITZERO = 0.0f;
    PEAKS.fill(0.0f);
    NPEAKS = 0;
    core::DIR = "/elsewhere/";
    pf::FITFILE = "other.fit";
    pf::FITFILEPATH.clear();
    const pf::PatternFitOutcome loaded = pf::LoadPatternFitFile(dir, "quartz.fit");
    EXPECT_TRUE(loaded.done);
    EXPECT_EQ(loaded.caption, "");
    EXPECT_EQ(LAUECLASS, 16);
    EXPECT_EQ(CENTERING, 5);
    EXPECT_FLOAT_EQ(pf::FITCELL(1), 5.4311f);
    EXPECT_FLOAT_EQ(pf::FITZERO, -0.0123f);
    ASSERT_EQ(NPEAKS, 1);
    for (int r = 1; r <= 8; ++r) EXPECT_FLOAT_EQ(PEAKS(r, 1), peak[r - 1]) << r;
    EXPECT_EQ(core::DIR, dir);
    EXPECT_EQ(pf::FITFILE, "quartz.fit");
    EXPECT_EQ(pf::FITFILEPATH, dir + "quartz.fit");
    EXPECT_EQ(countLines("Reflections read:     1"), 1);
}

// A file that is no fit file changes nothing; one that cannot be read, or
// is too long, is still taken as the fit file (Edit peak fit opens it).
TEST_F(FitFileByPath, RefusedFilesAndTheNameTheyLeave) {
    std::ofstream(folder / "notes.txt") << "some notes\n";
    {
        std::ofstream out(folder / "long.fit");
        for (int i = 0; i <= lib::kMaxDataRecords; ++i) out << "LATT          1    1\n";
    }
    struct Case {
        const char* file;
        const char* caption;
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"notes.txt", "File error", "Not a pattern fit file", false},
        {"absent.fit", "", "", true},
        {"long.fit", "File error", "Fit file has more than 1999 records", true},
    };
    for (const Case& c : cases) {
        core::DIR = "/elsewhere/";
        pf::FITFILE = "kept.fit";
        pf::FITFILEPATH = "/elsewhere/kept.fit";
        const pf::PatternFitOutcome outcome = pf::LoadPatternFitFile(dir, c.file);
        EXPECT_FALSE(outcome.done) << c.file;
        EXPECT_EQ(outcome.caption, c.caption) << c.file;
        EXPECT_EQ(outcome.text, c.text) << c.file;
        EXPECT_EQ(core::DIR, c.taken ? dir : "/elsewhere/") << c.file;
        EXPECT_EQ(pf::FITFILE, c.taken ? c.file : "kept.fit") << c.file;
        EXPECT_EQ(pf::FITFILEPATH, "/elsewhere/kept.fit") << c.file;
    }
    EXPECT_EQ(countLines(" Error opening fit result file "), 1);
}

// The profile file written by path, as a test or a script gives it: no
// started program, no dialog, no box. One peak of area 1000, FWHM 0.2, eta
// 0.5 at 26 degrees on a flat fit background of 50.
class ProfileFileByPath : public FitState {
protected:
    void SetUp() override {
        FitState::SetUp();
        grid(20.0f, 0.05f, 401);
        pf::LSMIN2TH = 25.0f;
        pf::LSMAX2TH = 35.0f;
        pf::NBKGPAR = 1;
        pf::FITBKGR(1) = 50.0f;
        NPEAKS = 1;
        PEAKS(1, 1) = 26.0f;
        PEAKS(2, 1) = 1000.0f;
        PEAKS(3, 1) = PEAKS(5, 1) = 0.2f;
        PEAKS(4, 1) = PEAKS(6, 1) = 0.5f;
    }
    const testsupport::ScratchFolder scratch{"morvane_profilepath"};
};

TEST_F(ProfileFileByPath, WritesTheRangeIntoTheNamedFile) {
    const fs::path& folder = scratch.path;
    const std::string& dir = scratch.dir;
    core::DIR = "/elsewhere/";
    const pf::PatternFitOutcome outcome = pf::SaveIndividualProfiles(dir, "run", 25.97f, 26.12f);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.caption, "");
    EXPECT_EQ(core::DIR, dir);
    std::vector<std::string> lines;
    std::ifstream in(folder / "run.pro");
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
    // 50 + A [eta 2/(pi H) / (1 + 4u^2) + (1 - eta) 2 sqrt(ln2/pi)/H exp(-4 ln2 u^2)],
    // u = (x - 26)/H, by numpy: 3990.14, 3298.16, 2020.07.
    EXPECT_EQ(lines, (std::vector<std::string>{"twotheta     obs    calc    bkgr   prof1 .....",
                                               "  26.000       0       0      50    3990",
                                               "  26.050       0       0      50    3298",
                                               "  26.100       0       0      50    2020"}));

    const pf::PatternFitOutcome none = pf::SaveIndividualProfiles(dir, "none.pro", 27.0f, 28.0f);
    EXPECT_FALSE(none.done);
    EXPECT_EQ(none.caption + ": " + none.text, "Profile Error: No peak profiles in this interval");
    EXPECT_FALSE(fs::exists(folder / "none.pro"));
}

}  // namespace
}  // namespace patternfittest
