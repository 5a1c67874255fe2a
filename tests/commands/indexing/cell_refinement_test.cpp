// The unit-cell command: Calculate, and Refine against a two-theta and index
// file, checked against an independent least-squares fit.
#include "indexing/cell_refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "dialogs/state.h"
#include "commands/indexing.h"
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
        commands::CmdUnitCellRefinement();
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
    // By its name in the current folder: a scratch folder's path can be longer
    // than the field holds.
    refine("mono.ind", true);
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

// One cell for each row of the parameter table of the Laue classes, from
// tools/cell_refinement_reference.py --laue: 24 reflections of the true cell
// with fixed errors of a few 0.001 degrees, a start 0.3 % off in the lengths
// and 0.4 degrees off in the free angles, and the least-squares cell of an
// independent float64 Gauss-Newton fit of the free and tied parameters.
struct LaueCase {
    int laue;
    const char* data;
    std::array<float, 6> start;
    std::array<double, 6> fitted;
};
const LaueCase kLaueCases[] = {
    {1, "13.7864 1 0 0\n11.5171 0 1 0\n10.0238 0 0 1\n21.0834 1 1 0\n14.3003 1 -1 0\n16.6095 0 1 1\n13.8549 0 1 -1\n19.1723 1 0 1\n14.6857 -1 0 1\n25.8203 1 1 1\n16.4937 -1 1 1\n18.4413 1 -1 1\n20.6928 1 1 -1\n27.7654 2 0 0\n23.1669 0 2 0\n20.1142 0 0 2\n34.0320 2 1 0\n31.2741 1 2 0\n26.9357 0 2 1\n26.8191 2 0 -1\n38.3365 2 1 1\n24.4930 -1 2 1\n33.2068 1 1 2\n29.6833 2 -1 1\n",
     {7.121300f, 8.324900f, 9.227600f, 95.400000f, 103.400000f, 110.400000f},
     {7.099458, 8.300168, 9.201571, 95.026472, 102.982645, 110.001171}},
    {2, "12.4609 1 0 0\n10.7364 0 1 0\n9.6909 0 0 1\n16.4840 1 1 0\n16.4740 1 -1 0\n15.4075 0 1 1\n13.4997 0 1 -1\n15.8059 1 0 1\n15.8109 -1 0 1\n19.8552 1 1 1\n19.8602 -1 1 1\n18.4093 1 -1 1\n18.4223 1 1 -1\n25.0601 2 0 0\n21.5827 0 2 0\n19.4409 0 0 2\n27.3434 2 1 0\n24.9921 1 2 0\n24.8580 0 2 1\n26.9228 2 0 -1\n29.5539 2 1 1\n27.8979 -1 2 1\n26.6658 1 1 2\n28.5783 2 -1 1\n",
     {7.121300f, 8.324900f, 9.227600f, 97.900000f, 90.000000f, 90.000000f},
     {7.099581, 8.299902, 9.202330, 97.522756, 90.000000, 90.000000}},
    {3, "12.8724 1 0 0\n10.6443 0 1 0\n9.9246 0 0 1\n16.7398 1 1 0\n16.7298 1 -1 0\n14.5809 0 1 1\n14.5679 0 1 -1\n18.1556 1 0 1\n14.1624 -1 0 1\n21.0917 1 1 1\n17.7512 -1 1 1\n21.0887 1 -1 1\n17.7562 1 1 -1\n25.8988 2 0 0\n21.3959 0 2 0\n19.9136 0 0 2\n28.0827 2 1 0\n25.0436 1 2 0\n23.6364 0 2 1\n25.3064 2 0 -1\n32.0148 2 1 1\n25.7533 -1 2 1\n28.5467 1 1 2\n32.0128 2 -1 1\n",
     {7.121300f, 8.324900f, 9.227600f, 90.000000f, 104.900000f, 90.000000f},
     {7.099408, 8.299010, 9.200780, 90.000000, 104.490834, 90.000000}},
    {4, "13.4435 1 0 0\n11.4834 0 1 0\n9.6078 0 0 1\n20.7745 1 1 0\n14.0367 1 -1 0\n15.0017 0 1 1\n14.9887 0 1 -1\n16.5463 1 0 1\n16.5513 -1 0 1\n22.9244 1 1 1\n17.0417 -1 1 1\n17.0337 1 -1 1\n22.9344 1 1 -1\n27.0645 2 0 0\n23.0983 0 2 0\n19.2729 0 0 2\n33.3554 2 1 0\n30.9774 1 2 0\n25.0693 0 2 1\n28.7779 2 0 -1\n34.7876 2 1 1\n24.0074 -1 2 1\n28.4828 1 1 2\n26.9381 2 -1 1\n",
     {7.121300f, 8.324900f, 9.227600f, 90.000000f, 90.000000f, 112.400000f},
     {7.099930, 8.299167, 9.201505, 90.000000, 90.000000, 112.003121}},
    {5, "12.4609 1 0 0\n10.6443 0 1 0\n9.6078 0 0 1\n16.4236 1 1 0\n16.4136 1 -1 0\n14.3659 0 1 1\n14.3529 0 1 -1\n15.7547 1 0 1\n15.7597 -1 0 1\n19.0520 1 1 1\n19.0570 -1 1 1\n19.0490 1 -1 1\n19.0620 1 1 -1\n25.0601 2 0 0\n21.3959 0 2 0\n19.2729 0 0 2\n27.3062 2 1 0\n24.8296 1 2 0\n23.5020 0 2 1\n26.8920 2 0 -1\n29.0069 2 1 1\n26.6865 -1 2 1\n25.4229 1 1 2\n29.0049 2 -1 1\n",
     {7.121300f, 8.324900f, 9.227600f, 90.000000f, 90.000000f, 90.000000f},
     {7.099673, 8.298998, 9.201427, 90.000000, 90.000000, 90.000000}},
    {7, "13.8297 1 0 0\n13.8197 0 1 0\n9.6078 0 0 1\n19.6075 1 1 0\n19.5975 1 -1 0\n16.8670 0 1 1\n16.8540 0 1 -1\n16.8630 1 0 1\n16.8680 -1 0 1\n21.8677 1 1 1\n21.8727 -1 1 1\n21.8647 1 -1 1\n21.8777 1 1 -1\n27.8539 2 0 0\n27.8599 0 2 0\n19.2729 0 0 2\n31.2302 2 1 0\n31.2242 1 2 0\n29.5351 0 2 1\n29.5251 2 0 -1\n32.7449 2 1 1\n32.7489 -1 2 1\n27.6267 1 1 2\n32.7429 2 -1 1\n",
     {6.419200f, 6.419200f, 9.227600f, 90.000000f, 90.000000f, 90.000000f},
     {6.399596, 6.399596, 9.201571, 90.000000, 90.000000, 90.000000}},
    {14, "15.9815 1 0 0\n15.9715 0 1 0\n9.6078 0 0 1\n27.8649 1 1 0\n15.9745 1 -1 0\n18.6802 0 1 1\n18.6672 0 1 -1\n18.6762 1 0 1\n18.6812 -1 0 1\n29.5291 1 1 1\n18.6782 -1 1 1\n18.6702 1 -1 1\n29.5391 1 1 -1\n32.2727 2 0 0\n32.2787 0 2 0\n19.2729 0 0 2\n43.1532 2 1 0\n43.1472 1 2 0\n33.7552 0 2 1\n33.7452 2 0 -1\n44.3133 2 1 1\n29.5381 -1 2 1\n34.1016 1 1 2\n29.5321 2 -1 1\n",
     {6.419200f, 6.419200f, 9.227600f, 90.000000f, 90.000000f, 120.000000f},
     {6.399649, 6.399649, 9.201768, 90.000000, 90.000000, 120.000000}},
    {9, "14.3554 1 0 0\n14.3454 0 1 0\n14.3534 0 0 1\n18.5058 1 1 0\n22.0488 1 -1 0\n18.5038 0 1 1\n22.0438 0 1 -1\n18.4998 1 0 1\n22.0578 -1 0 1\n20.1787 1 1 1\n26.4125 -1 1 1\n26.4045 1 -1 1\n26.4175 1 1 -1\n28.9303 2 0 0\n28.9363 0 2 0\n28.9273 0 0 2\n30.0704 2 1 0\n30.0644 1 2 0\n30.0694 0 2 1\n34.6599 2 0 -1\n29.9513 2 1 1\n36.6836 -1 2 1\n29.9463 1 1 2\n36.6776 2 -1 1\n",
     {6.419200f, 6.419200f, 6.419200f, 78.400000f, 78.400000f, 78.400000f},
     {6.399778, 6.399778, 6.399778, 78.003655, 78.003655, 78.003655}},
    {16, "13.8297 1 0 0\n13.8197 0 1 0\n13.8277 0 0 1\n19.6075 1 1 0\n19.5975 1 -1 0\n19.6055 0 1 1\n19.5925 0 1 -1\n19.6015 1 0 1\n19.6065 -1 0 1\n24.0632 1 1 1\n24.0682 -1 1 1\n24.0602 1 -1 1\n24.0732 1 1 -1\n27.8539 2 0 0\n27.8599 0 2 0\n27.8509 0 0 2\n31.2302 2 1 0\n31.2242 1 2 0\n31.2292 0 2 1\n31.2192 2 0 -1\n34.2964 2 1 1\n34.3004 -1 2 1\n34.2914 1 1 2\n34.2944 2 -1 1\n",
     {6.419200f, 6.419200f, 6.419200f, 90.000000f, 90.000000f, 90.000000f},
     {6.399857, 6.399857, 6.399857, 90.000000, 90.000000, 90.000000}},
};

TEST_F(CellRefinement, EveryLaueClassRowRefinesItsOwnParameters) {
    for (const LaueCase& c : kLaueCases) {
        write("cell.ind", c.data);
        ix::LAUECLASS = c.laue;
        ix::CENTERING = 1;
        for (int i = 0; i < 6; ++i) ix::UNITCELL(i + 1) = c.start[static_cast<std::size_t>(i)];
        patternfit::FITZERO = 0.0f;
        refine("cell.ind", false);
        for (int i = 0; i < 6; ++i) {
            const double tolerance = i < 3 ? 2e-4 : 2e-3;
            EXPECT_NEAR(ix::UNITCELL(i + 1), c.fitted[static_cast<std::size_t>(i)], tolerance)
                << "class " << c.laue << " parameter " << i + 1;
        }
        EXPECT_EQ(patternfit::FITZERO, 0.0f);
    }
}

TEST_F(CellRefinement, MissingFilesAndEmptyData) {
    intercept::AnswerDialog(490, [](platform::Handle d) {
        platform::SetDlgItemText(d, 520, " ");
        platform::PressDlgButton(d, 525);
    });
    intercept::AnswerBox(platform::IDOK);
    commands::CmdUnitCellRefinement();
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

// How the refinement from the files ends, without the program: the command
// shows the box of each end that is not Refined.
}  // namespace
}  // namespace indexingtest
