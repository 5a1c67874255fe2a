// Cell refinement from a two-theta and index file, and alone on its lines,
// checked against an independent least-squares fit.
#include "indexing/cell_refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "indexing/state.h"
#include "indexing_fixture.h"
#include "patternfit/state.h"
#include "peaks/state.h"

namespace indexingtest {
namespace {

namespace intercept = platform::intercept;
namespace ix = indexing;

// Silicon (a 5.4311) observed with a zero of 0.1: 2 asin(lambda / 2d) - 0.1, python3 math.
const char* kSilicon =
    "28.3416  1  1  1\n47.2014\t2\t2\t0\n56.0207,3,1,1\n69.0278 4 0 0\n76.2737 3 3 1\n87.9271 4 2 2\n"
    "0.0 0 0 0\n";

// RefineUnitCell takes its file names, Laue class, starting cell and zero from global state. Each
// case sets them anew, so none starts from the cell that the one before it left.
TEST_F(IndexingState, CellRefinementFromFilesReturnsHowItEnded) {
    struct Case {
        const char* what;
        const char* input;  // the index file's text, or none
        const char* output;
        int laue;
        ix::RefinementEnd end;
        const char* listed;  // the start of a line the listing holds, or none when it has no line
    };
    // Silicon stays last, because the check after the loop reads the cell that the final case left
    // in UNITCELL.
    const Case cases[] = {
        {"no index file", nullptr, "a.out", 16, ix::RefinementEnd::IndexFileNotOpened, nullptr},
        {"the listing cannot be created", kSilicon, "folder.out", 16, ix::RefinementEnd::OutputNotOpened, nullptr},
        {"no line before the blank one", "\n28.4 1 1 1\n", "c.out", 16, ix::RefinementEnd::NoLines, nullptr},
        {"h00 lines only, b and c free", "22.206193 1 0 0\n45.306106 2 0 0\n", "d.out", 5,
         ix::RefinementEnd::Singular, "    1    0    0   22.2062"},  // the lines of the first cycle
        {"silicon", kSilicon, "e.out", 16, ix::RefinementEnd::Refined, "  Direct cell:"},
    };
    // A directory that already has the listing's name makes the attempt to create that file fail.
    fs::create_directories(folder / "folder.out");
    core::CWAV(1) = 1.5406f;
    for (const Case& c : cases) {
        if (c.input != nullptr) write("cell.ind", c.input);
        ix::INDEXFILE = c.input != nullptr ? "cell.ind" : "none.ind";
        ix::INDEXOUTFILE = c.output;
        ix::LAUECLASS = c.laue;
        ix::UCREFZERO = 0;
        for (int i = 1; i <= 6; ++i) ix::UNITCELL(i) = i <= 3 ? 5.40f : 90.0f;
        // The silicon angles are listed 0.1 too low, and this zero brings them back: 28.3416 + 0.1
        // = 28.4416, the 111 angle for a = 5.4311.
        patternfit::FITZERO = 0.1f;
        EXPECT_EQ(ix::RefineUnitCell(), c.end) << c.what;
        const std::vector<std::string> listing = records(c.output);
        // The fixture reads a file it cannot open as empty text, so an empty listing stands for a
        // missing file as well as for one without records.
        if (c.listed == nullptr) {
            EXPECT_TRUE(listing.empty()) << c.what;
            continue;
        }
        const auto starts = [&](const std::string& line) { return line.rfind(c.listed, 0) == 0; };
        EXPECT_NE(std::find_if(listing.begin(), listing.end(), starts), listing.end()) << c.what;
    }
    EXPECT_NEAR(ix::UNITCELL(1), 5.4311f, 1e-4f);
}

// The refinement on its own, without the program. Tetragonal a 4.0, c 6.0 at
// lambda 1.5406, exact two-theta from python3 numpy: 2 asin(lambda / 2d).
const std::vector<ix::IndexLine> kTetragonal = {
    {22.206193f, 1, 0, 0}, {14.752363f, 0, 0, 1}, {31.607375f, 1, 1, 0}, {26.764478f, 1, 0, 1},
    {35.045637f, 1, 1, 1}, {45.306106f, 2, 0, 0}, {29.756587f, 0, 0, 2}, {51.012657f, 2, 1, 0},
    {53.402908f, 2, 1, 1}, {43.961928f, 1, 1, 2}};

TEST(CellRefinementAlone, ExactLinesGiveTheirCellAndALineWithoutAngleIsLeftOutOfEveryCycle) {
    std::vector<ix::IndexLine> lines = kTetragonal;
    lines.push_back({100.0f, 9, 9, 0});  // lambda / 2d = 2.7 for this cell: no angle
    const lib::Cell start = {4.04f, 4.04f, 5.95f, 90.0f, 90.0f, 90.0f};
    const ix::CellRefinementResult r = ix::refineCell(lines, start, 0.0f, 1.5406f, 7, false);
    ASSERT_FALSE(r.singular);
    // Laue class 7 ties b to a and holds the angles at 90, and the zero is not refined, which
    // leaves a and c.
    EXPECT_EQ(r.parameters, 2);
    EXPECT_NEAR(r.cell[0], 4.0f, 1e-4f);
    EXPECT_EQ(r.cell[1], r.cell[0]) << "a and b share their shift";
    EXPECT_NEAR(r.cell[2], 6.0f, 1e-4f);
    // Values outside the fit must come back unchanged, hence the exact comparison here and for the
    // zero.
    for (int i = 3; i < 6; ++i) EXPECT_EQ(r.cell[static_cast<std::size_t>(i)], 90.0f);
    EXPECT_EQ(r.zero, 0.0f);
    ASSERT_GE(r.cycles.size(), 2u);
    EXPECT_TRUE(r.cycles.back().converged);
    EXPECT_LT(r.cycles.back().rw, 1e-5f);
    for (const ix::RefinementCycle& c : r.cycles) {
        // The outcomes run parallel to the input lines in every cycle, so the last one belongs to
        // the added 9 9 0 line and the ten used are the tetragonal ones.
        ASSERT_EQ(c.outcomes.size(), lines.size());
        EXPECT_EQ(c.used, 10);
        EXPECT_FALSE(c.outcomes.back().calculated);
    }
}

TEST(CellRefinementAlone, UndeterminedParametersLeaveTheStartingCell) {
    struct Case {
        const char* what;
        std::vector<ix::IndexLine> lines;
        int laue;
    };
    // With h00 lines alone nothing fixes b and c; with one line that has no angle there is no
    // equation at all.
    const Case cases[] = {
        {"h00 lines only, b and c free", {{22.206193f, 1, 0, 0}, {45.306106f, 2, 0, 0}}, 5},
        {"no line has an angle", {{100.0f, 9, 9, 0}}, 16},
    };
    const lib::Cell start = {4.04f, 4.04f, 5.95f, 90.0f, 90.0f, 90.0f};
    for (const Case& c : cases) {
        const ix::CellRefinementResult r = ix::refineCell(c.lines, start, 0.05f, 1.5406f, c.laue, false);
        EXPECT_TRUE(r.singular) << c.what;
        EXPECT_EQ(r.cycles.size(), 1u) << c.what;
        // The start comes back exactly, even for class 16, where a 4.04 and c 5.95 do not make a
        // cubic cell.
        EXPECT_EQ(r.cell, start) << c.what;
        EXPECT_EQ(r.zero, 0.05f) << c.what;
    }
}

}  // namespace
}  // namespace indexingtest
