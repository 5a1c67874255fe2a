// Runs ITO on card files that a test writes into its own folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "platform/fmtio.h"
#include "tests/lib/scratch_files.h"

namespace itotest {

// Two-theta of a cubic P cell, a = 5 Angstrom (q = 400 N), Cu K-alpha1
// 1.5406; made with numpy: 2 asin(1.5406 sqrt(400 N) / 200) in degrees,
// N = 1 2 3 4 5 6 8 9 10 11 12 13 14 16 17 18 19 20 21 22 24 25 26 27 29.
inline const std::vector<double> kCubicTwoTheta = {
    17.7246, 25.1684, 30.9526, 35.8919,  40.3012,  44.3415,  51.6657, 55.0557, 58.3109,
    61.4555, 64.5088, 67.4864, 70.4010,  76.0842,  78.8705,  81.6304, 84.3708, 87.0984,
    89.8194, 92.5400, 98.0048, 100.7617, 103.5441, 106.3594, 112.1232};

// The first parameter card as the front end writes it.
inline std::string frontEndCard(double tol2 = 3.0, double tol3 = 4.5, double wavel = 1.5406) {
    return platform::fmt::Format("('9004 0 0 0',2f5.2,f10.5)", {tol2, tol3, wavel});
}

inline std::string secondCard(double zercor = 0.0, double prntmr = 4.0, int prntln = 14) {
    return platform::fmt::Format("(f10.4,f10.1,i10)", {zercor, prntmr, prntln});
}

// One two-theta per card in columns 1-10.
inline std::vector<std::string> lineCards(const std::vector<double>& values) {
    std::vector<std::string> cards;
    for (double v : values) cards.push_back(platform::fmt::Format("(f10.4)", {v}));
    return cards;
}

// A whole problem: title, parameter cards, line cards and the blank card.
inline std::vector<std::string> problem(const std::string& title, const std::string& first,
                                        const std::string& second, const std::vector<double>& values) {
    std::vector<std::string> cards = {title, first, second};
    for (const std::string& c : lineCards(values)) cards.push_back(c);
    cards.push_back("");
    return cards;
}

class ItoRun : public testsupport::ScratchFilesTest {
protected:
    // Writes the cards, runs ITO and returns the report's lines.
    std::vector<std::string> run(const std::vector<std::string>& cards) {
        const std::string in = file("ito.inp", cards);
        out_ = path("ito.out");
        ierr = -1;
        reason = ito::itomain(ierr, 0, in, out_);
        return lines(out_);
    }
    int ierr = -1;
    std::string reason;  // why a failed run failed
    std::string out_;
};

// Index of the first line that equals text, or -1.
inline int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)] == text) return i;
    }
    return -1;
}

// The lines from the first one equal to block's first line on, as many as
// block has (fewer at the end of the report; none when it is not there).
inline std::vector<std::string> blockAt(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& block) {
    const int at = find(lines, block.empty() ? std::string() : block[0]);
    if (at < 0) return {};
    const std::size_t end = std::min(lines.size(), static_cast<std::size_t>(at) + block.size());
    return std::vector<std::string>(lines.begin() + at, lines.begin() + static_cast<long>(end));
}

inline int count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines) n += l == text ? 1 : 0;
    return n;
}

}  // namespace itotest

namespace itotest {

// A routine called on its own: a fresh ITO state whose output unit writes
// into the test's folder.
class ItoRoutine : public testsupport::ScratchFilesTest {
protected:
    void SetUp() override {
        ScratchFilesTest::SetUp();
        out_ = path("ito.out");
        restart();
    }
    // A fresh state and an empty report, for the next case of a test.
    void restart() {
        ito::STATE = ito::State{};
        ito::STATE.ITOOUT = ito::kOutputUnit;
        ASSERT_EQ(platform::fmt::Open(ito::kOutputUnit, out_, platform::fmt::Mode::Write), platform::fmt::Ok);
    }
    void TearDown() override {
        platform::fmt::Close(ito::kOutputUnit);
        ScratchFilesTest::TearDown();
    }
    // The lines printed so far; the output unit is closed.
    std::vector<std::string> report() {
        platform::fmt::Close(ito::kOutputUnit);
        return lines(out_);
    }
    std::string out_;
};

// A routine on the cubic P lines of kCubicTwoTheta as the line input leaves
// them: q and its window for a two-theta tolerance of 0.06 degrees.
class CubicLinesRoutine : public ItoRoutine {
protected:
    void SetUp() override {
        ItoRoutine::SetUp();
        ito::State& st = ito::STATE;
        st.wavel = 1.5406f;
        st.tolg = 0.06f;
        st.QEQTOL = 0.5f;
        st.QMINABC = 20.0f;
        st.list = 1;
        st.NOBS = static_cast<int>(kCubicTwoTheta.size());
        for (int i = 1; i <= st.NOBS; ++i) {
            st.TWTHET(i) = static_cast<float>(kCubicTwoTheta[static_cast<std::size_t>(i - 1)]);
            st.OBS(i) = ito::qOfTwoTheta(st.TWTHET(i));
            st.OBSPT(i) = ito::qOfTwoTheta(st.TWTHET(i) + st.tolg);
            st.OBSMT(i) = 2.0f * st.OBS(i) - st.OBSPT(i);
        }
    }
};

}  // namespace itotest

namespace itotest {

// An 80-column card with each text placed to end in its last column.
struct Field {
    int last;
    std::string text;
};
inline std::string card(std::initializer_list<Field> fields) {
    std::string c(80, ' ');
    for (const Field& f : fields) {
        const std::size_t start = static_cast<std::size_t>(f.last) - f.text.size();
        c.replace(start, f.text.size(), f.text);
    }
    const std::size_t last = c.find_last_not_of(' ');
    c.resize(last == std::string::npos ? 0 : last + 1);
    return c;
}

// reader on its own, on cards written by the test: the outputs of one call.
class ItoReader : public ItoRoutine {
protected:
    std::vector<std::string> read(const std::vector<std::string>& cards) {
        const std::string in = file("ito.inp", cards);
        ito::STATE.ITOINP = ito::kInputUnit;
        EXPECT_EQ(platform::fmt::Open(ito::kInputUnit, in, platform::fmt::Mode::Read), platform::fmt::Ok);
        ito::reader(nz1, nz2, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
        platform::fmt::Close(ito::kInputUnit);
        return report();
    }
    int nz1 = 0, nz2 = 0, nr = 0, nsolmx = 0, ntst = 0;
    float wmol = 0, dobs = 0, prntmr = 0, prntln = 0;
};

}  // namespace itotest
