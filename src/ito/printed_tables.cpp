// Printed aids of the ITO program: the inspection chart of zones and
// lattices, the table of zone formulations and the zero-error check.
#include <cmath>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

// A cell ends at column 9 * icol, which holds the fit mark; the tenths digit, the point and up to
// six integer digits run leftwards from the column before it, so these widths must change
// together.
constexpr int kCellWidth = 9;
constexpr int kCellsPerLine = 14;
constexpr int kMaxDigits = 6;
constexpr float kOriginValue = 0.1f;
constexpr char kFitMark = 'x';
constexpr char kOriginMark = '0';
// Odd, so that the unshifted data fall in the middle column. The start offset 0.11, the 11
// subtracted for NR and the repeat counts of 21 in the print format all depend on this number.
constexpr int kShifts = 21;
constexpr int kBaseLines = 6;
constexpr int kOrders = 6;
constexpr float kZeroCeilingMargin = 10.0f;

// An empty chart line with its carriage control.
void blankChart(char control) {
    std::string& t = STATE.ITXT;
    // Column 1 is the carriage control: '0' leaves an extra blank line before the row, a space
    // gives normal spacing.
    t.assign(kChartWidth, ' ');
    t[0] = control;
}

// Item i of the chart line, counted from 1.
char& item(int i) { return STATE.ITXT[static_cast<std::size_t>(i - 1)]; }

}  // namespace

// Builds the lines of an inspection chart one 9-column cell at a time, in a
// line buffer kept between calls.
void prtgrd(int& icol, float& value, int& mode) {
    State& st = STATE;
    if (st.ITXT.empty()) blankChart('0');
    // Mode 0 or below writes a value, 1 marks the current cell and anything higher prints the line
    // and starts a new chart. icol is only ever reset to 1 here, so the caller has to advance it
    // between values.
    if (mode <= 0) {
        // A full line is printed only when a further value arrives, so cell 14 can still receive
        // its fit mark.
        if (icol >= kCellsPerLine + 1) {
            printText(st.ITXT);
            blankChart(' ');
            icol = 1;
        }
        const int end = kCellWidth * icol;
        if (value <= kOriginValue) {
            for (int i = end - 6; i <= end; ++i) item(i) = '*';
            item(end - 3) = kOriginMark;
        } else {
            // Rounds to tenths in integer form: 123.46 gives f = 1235, so '5' goes after the point
            // and 123 is left for the integer digits.
            const long f = lib::SaturatingInt64(0.5f + 10.0f * value);
            item(end - 1) = static_cast<char>('0' + f % 10);
            item(end - 2) = '.';
            long g = f / 10;
            // Digits are written from the right, and the test for zero comes after the write, so
            // 0.4 still prints its leading 0. Digits beyond the sixth are dropped.
            for (int n = 0; n < kMaxDigits; ++n) {
                item(end - 3 - n) = static_cast<char>('0' + g % 10);
                g /= 10;
                if (g == 0) break;
            }
        }
    } else if (mode == 1) {
        // A mark for a cell outside the line is ignored, as this mode never starts a new line.
        if (icol >= 1 && icol <= kCellsPerLine) item(kCellWidth * icol) = kFitMark;
    } else {
        printText(st.ITXT);
        icol = 1;
        blankChart('0');
    }
}

// The formulation table of one zone evaluation, the best row marked.
void zonform(int used, const Formulations& HULP, const RowCounts& NOAR, const RowCounts& NCAR) {
    // The row texts are matched to HULP, NOAR and NCAR by index alone, so their order must follow
    // that of the caller's arrays.
    static const char* const kRows[6] = {
        "(' ',i3,i4,'     a  and  b  doubled         ',f12.2)", "(' ',i3,i4,'     b  doubled                 ',f12.2)",
        "(' ',i3,i4,'     a  doubled                 ',f12.2)", "(' ',i3,i4,'     unchanged zone             ',f12.2)",
        "(' ',i3,i4,'     a and b doubled, centered  ',f12.2)", "(' ',i3,i4,'     unchanged zone,  centered  ',f12.2)"};
    print("('0 no  nc    formulation of zone            quality '/)");
    for (int i = 1; i <= 6; ++i) {
        print(kRows[i - 1], {NOAR(i), NCAR(i), HULP(i)});
        // The '+' control overprints the row just written, so this must directly follow it. A
        // value of used outside 1 to 6 marks no row.
        if (i == used) print("('+',53x,'  ** used ** ')");
    }
}

// The zero-error check: 21 trial shifts of every two-theta and how many higher
// orders of the low-angle lines each brings.
void zerchk() {
    // The shifts are made on local copies, so the later search still works on the lines as they
    // were read.
    const State& st = STATE;
    print("('0  the purpose of subroutine zerchk is to find out',' whether there are specimen displacement errors or'/"
          "' zero errors in the data.  we try to check these b','y looking for higher orders of the low-angle lines.'/"
          "'   therefore we apply a zero-correction to all lin','es and find the number of higher orders.          '/"
          "' the number of higher orders is printed together  ','with their mean deviation.                        '/"
          "' the best zero correction is probably the one that',' gives the largest number of higher orders with the'/"
          "' smallest mean deviation.  the program does not ap','ply this correction as it is not always meaningful'/"
          "' because the amount of useful data is so small.   ')");
    print("('0  it is entirely your responsability to decide wh','ether the best zero correction is a reasonable one'/"
          "' for your experimental conditions.                '/' you can apply your chosen correction by entering ',"
          "'it as the first parameter on the second parameter '/' card and rerunning the program.                  ')");
    const float lambda = st.wavel / 200.0f;
    const float toRadians = 3.14159265f / 360.0f;
    // Gives q = (100/d)^2 from two-theta in degrees; the factor pi/360 halves the angle as well as
    // converting it. With a wavelength of 1.54, 20 degrees gives sin(10) / 0.0077 = 22.55 and q of
    // about 508.6.
    auto qOf = [&](float twoTheta) {
        const float x = std::sin(twoTheta * toRadians) / lambda;
        return x * x;
    };
    const int nobs = st.NOBS;
    lib::Table<float, kMaxObs> TTT, Q, QPT, QMT;
    lib::Table<int, kShifts> NR, NFT;
    lib::Table<float, kShifts> DEL;
    // Starts one step below the lowest shift because the loop adds 0.01 before use: J = 1 tests
    // -0.10, J = 11 the unshifted lines and J = 21 +0.10.
    for (int i = 1; i <= nobs; ++i) TTT(i) = st.TWTHET(i) - 0.11f;
    for (int J = 1; J <= kShifts; ++J) {
        NR(J) = J - 11;
        for (int i = 1; i <= nobs; ++i) {
            TTT(i) = TTT(i) + 0.01f;
            Q(i) = qOf(TTT(i));
            QPT(i) = qOf(TTT(i) + st.tolg);
            // Mirrors the upper limit about Q, so the window is symmetric in q although the
            // tolerance is given in two-theta.
            QMT(i) = 2.0f * Q(i) - QPT(i);
        }
        // Orders above the last line's window plus this margin are not looked for, since no
        // observed line could match them.
        const float Qz = QPT(nobs) + kZeroCeilingMargin;
        int fits = 0;
        float dev = 0.0f;
        for (int i = 1; i <= kBaseLines && i <= nobs; ++i) {
            // With the lines in rising order, once a second order lies too high those of the later
            // lines do too.
            if (4.0f * Q(i) > Qz) break;
            for (int n = 2; n <= kOrders; ++n) {
                const float n2 = static_cast<float>(n * n);
                // The nth order of a line has n^2 times its q: a line at 50 is sought at 200, 450,
                // 800 and so on up to Qz.
                const float QH = n2 * Q(i);
                if (QH > Qz) break;
                for (int j = 1; j <= nobs; ++j) {
                    // Both this skip and the break below rely on rising lines. Every line whose
                    // window contains QH counts, so one order can add more than one fit.
                    if (QH > QPT(j)) continue;
                    if (QMT(j) > QH) break;
                    ++fits;
                    // An error in the base line's q grows n^2 times in its nth order; dividing by
                    // n2 makes the orders comparable. A difference of 1.8 at n = 3 counts as 0.2.
                    dev += std::abs(QH - Q(j)) / n2;
                }
            }
        }
        NFT(J) = fits;
        // A mean of 0 beside 0 fits means that nothing matched, not that the agreement was
        // perfect.
        DEL(J) = fits > 0 ? dev / static_cast<float>(fits) : 0.0f;
    }
    print("('0all input two theta values were shifted by a number of ','hundredths of a degree two theta, as indicated "
          "below.  '/' the new values were tested on the occurrence of second-',' and higher order lines.  the number "
          "of fits and the    '/' mean deviation are given below.                        '/' the results may give an "
          "indication of a specimen displa','cement correction or a zero error.                     ')");
    // The format takes the values in sequence, so all 21 shifts must come first, then all the fit
    // counts, then all the means.
    std::vector<fmt::Out> items;
    for (int J = 1; J <= kShifts; ++J) items.emplace_back(NR(J));
    for (int J = 1; J <= kShifts; ++J) items.emplace_back(NFT(J));
    for (int J = 1; J <= kShifts; ++J) items.emplace_back(DEL(J));
    print("('0shifts (x0.01)',21i5/' nr of fits    ',21i5/' mean delta q  ',21f5.1//'0if you  want to apply a zero "
          "correction to all twotheta',' values, you can do this on the second parameter card. '/' this is not "
          "necessary if you used an internal standard ','correctly. ')",
          items);
    for (int w = 0; w < 2; ++w) {
        print("('0warning.  messing around with mediocre data is no  (rep','eat no) substitute for good experimental "
              "methods.       '/' -------------------------------------------------------','----------------------------"
              "---------------------------')");
    }
}

}  // namespace ito
