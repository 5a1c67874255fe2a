// The unit-cell command: Calculate, and Refine against a two-theta and index
// file, checked against an independent least-squares fit.
#include "indexing/cell_refinement.h"

#include <gtest/gtest.h>

#include "dialogs/state.h"
#include "indexing/commands.h"
#include "indexing/state.h"
#include "indexing_fixture.h"
#include "patternfit/state.h"
#include "peaks/state.h"

namespace indexingtest {
namespace {

namespace intercept = platform::intercept;
namespace ix = indexing;

// tools/cell_refinement_reference.py: a monoclinic cell a 9.5, b 7.2, c 6.3,
// beta 104.5, observed = calculated - 0.1 with fixed errors of a few 0.001
// degrees, Cu K-alpha1 1.5406.
const char* kMonoclinic =
    "9.5125 1 0 0\n12.1772 0 1 0\n14.4128 0 0 1\n15.5248 1 1 0\n18.9515 0 1 1\n15.1816 -1 0 1\n"
    "19.2479 1 0 1\n19.5495 -1 1 1\n22.8941 1 1 1\n19.1834 2 0 0\n24.6135 0 2 0\n20.9602 -2 0 1\n"
    "22.8363 2 1 0\n29.1571 0 0 2\n26.4701 1 2 0\n29.0725 -1 2 1\n33.2091 -2 1 2\n36.8423 2 2 1\n"
    "29.0077 3 0 0\n40.2468 0 3 1\n38.0146 -3 1 2\n49.8011 1 1 3\n38.4380 3 2 0\n51.4873 0 2 3\n";
// Its least-squares cell, zero, standard deviations and S from the same tool
// (float64 Gauss-Newton from a start 0.5 % off).
const double kCell[5] = {9.499056413, 7.200591163, 6.299684644, 104.499914482, 0.099970017};
const double kEsd[5] = {0.001426908, 0.000881416, 0.000642030, 0.008310870, 0.002768331};
const double kS = 0.005110182;

// Silicon (a 5.4311) observed with a zero of 0.1: 2 asin(lambda / 2d) - 0.1, python3 math.
const char* kSilicon =
    "28.3416  1  1  1\n47.2014\t2\t2\t0\n56.0207,3,1,1\n69.0278 4 0 0\n76.2737 3 3 1\n87.9271 4 2 2\n"
    "0.0 0 0 0\n";

class CellRefinement : public IndexingProgram {
protected:
    void SetUp() override {
        IndexingProgram::SetUp();
        core::CWAV(1) = 1.5406f;
    }
    static void setCell(std::initializer_list<float> cell) {
        int i = 1;
        for (float v : cell) ix::UNITCELL(i++) = v;
    }
    // Refine through the dialog, with the editor answered.
    void refine(const std::string& file, bool zero) {
        intercept::AnswerDialog(490, [&](platform::Handle d) {
            platform::SetDlgItemText(d, 520, file.c_str());
            if (zero) platform::PressDlgButton(d, 523);
            platform::PressDlgButton(d, 525);
        });
        intercept::AnswerEditor([](const std::string&) {});
        ix::CmdUnitCellRefinement();
    }
    // The number after `label` on the listing's line that holds it, and the
    // numbers of the line after it.
    std::vector<double> listed(const std::string& label, int line = 0) const {
        const auto r = records(lib::fieldText(ix::INDEXOUTFILE));
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
            if (r[i].find(label) != std::string::npos) {
                std::vector<double> out;
                std::stringstream s(r[i + line]);
                std::string word;
                while (s >> word)
                    if (word.find_first_of("0123456789") == 0 || word[0] == '-') out.push_back(std::stod(word));
                return out;
            }
        return {};
    }
};

TEST_F(CellRefinement, MonoclinicCellAndZeroMatchAnIndependentFit) {
    write("mono.ind", kMonoclinic);
    ix::LAUECLASS = 3;  // 2/m-b
    setCell({9.5f * 1.005f, 7.2f * 0.995f, 6.3f * 1.004f, 90.0f, 104.5f, 90.0f});
    patternfit::FITZERO = 0.0f;
    refine((folder / "mono.ind").string(), true);
    EXPECT_EQ(ix::INDEXOUTFILE, "mono.ind.out") << "written in the current directory";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ix::UNITCELL(i + 1), kCell[i], 2e-4) << i;
    EXPECT_NEAR(ix::UNITCELL(5), kCell[3], 2e-3);
    EXPECT_EQ(ix::UNITCELL(4), 90.0f);
    EXPECT_EQ(ix::UNITCELL(6), 90.0f);
    EXPECT_NEAR(patternfit::FITZERO, kCell[4], 2e-4);

    const auto esd = listed("  a = ", 1);
    ASSERT_EQ(esd.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(esd[i], kEsd[i], 0.03 * kEsd[i] + 1e-6) << i;
    EXPECT_NEAR(listed(" al = ", 1).at(1), kEsd[3], 0.03 * kEsd[3]);
    EXPECT_NEAR(listed(" Two-theta-zero :", 1).at(0), kEsd[4], 0.03 * kEsd[4]);
    const auto agreement = records("mono.ind.out").back();
    EXPECT_NEAR(std::stod(agreement.substr(agreement.rfind('=') + 1)), kS, 2e-4);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(patternfit::FITCELL(i), ix::UNITCELL(i)) << "Calculate follows";
}

TEST_F(CellRefinement, ZeroHeldFixedAndTheMarksCarryNoZero) {
    write("si.ind", kSilicon);
    ix::LAUECLASS = 16;
    ix::CENTERING = 5;
    setCell({5.40f, 5.40f, 5.40f, 90.0f, 90.0f, 90.0f});
    patternfit::FITZERO = 0.1f;
    refine("si.ind", false);
    EXPECT_NEAR(ix::UNITCELL(1), 5.4311f, 1e-4f);
    EXPECT_EQ(ix::UNITCELL(1), ix::UNITCELL(3));
    EXPECT_EQ(patternfit::FITZERO, 0.1f);
    const auto zero = listed(" Two-theta-zero :");
    EXPECT_EQ(zero, (std::vector<double>{0.1}));
    EXPECT_EQ(listed(" Two-theta-zero :", 1), (std::vector<double>{0.0}));
    const auto esd = listed("  a = ", 1);
    ASSERT_EQ(esd.size(), 3u);
    EXPECT_EQ(esd[0], esd[1]);
    EXPECT_EQ(esd[1], esd[2]);
    EXPECT_EQ(listed(" al = ", 1), (std::vector<double>{0.0, 0.0, 0.0}));
    // The index 000 is left out and named.
    EXPECT_FALSE(listed("Skipped, index 000").empty());
    // The marks are the calculated angles (python3 math, lambda 1.5406): the
    // zero belongs to the axis, not to the peaks.
    ASSERT_GE(peaks::NPEAKS, 3);
    EXPECT_NEAR(peaks::PEAKS(1, 1), 28.4416f, 2e-3f);
    EXPECT_NEAR(peaks::PEAKS(1, 2), 32.9578f, 2e-3f);  // 200, allowed by F
    EXPECT_NEAR(peaks::PEAKS(1, 3), 47.3014f, 2e-3f);
}

TEST_F(CellRefinement, MissingFilesAndEmptyData) {
    intercept::AnswerDialog(490, [](platform::Handle d) {
        platform::SetDlgItemText(d, 520, " ");
        platform::PressDlgButton(d, 525);
    });
    intercept::AnswerBox(platform::IDOK);
    ix::CmdUnitCellRefinement();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "You need a two-theta and index file");

    write("empty.ind", "\n28.4 1 1 1\n");
    intercept::AnswerBox(platform::IDOK);
    refine("empty.ind", false);
    EXPECT_EQ(lastBox().text, "No lines read from index file");

    intercept::AnswerBox(platform::IDOK);
    refine("none.ind", false);
    EXPECT_EQ(lastBox().text, "Error opening index file");
}

}  // namespace
}  // namespace indexingtest
