// Observed-line input: the second parameter card and the line cards, the
// kind of the values (d, two-theta or q), their conversion to q with the
// zero correction, the tolerance windows, the equality limit and the lower
// limit of the reciprocal axes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/table.h"
#include "lib/units.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

constexpr int kLineCardValues = 8;
constexpr int kLineCountCut = 190;  // the count is cut back to this after every card

// Values ten to a record, each with its symbol.
void printValues(std::string_view format, int n, const lib::Table<float, kMaxInput>& values,
                 const lib::Table<std::string, kMaxInput>& symbols) {
    std::vector<fmt::Out> items;
    for (int i = 1; i <= n; ++i) {
        items.emplace_back(values(i));
        items.emplace_back(fmt::Padded(symbols(i), 2));
    }
    print(format, items);
}

// The observed q values with their intensity symbols.
void printObservedQ() {
    State& st = STATE;
    std::vector<fmt::Out> items;
    for (int i = 1; i <= st.NOBS; ++i) {
        items.emplace_back(st.OBS(i));
        items.emplace_back(fmt::Padded(st.INTSY(i), 2));
    }
    print("(10(1x,f7.1,2x,a2,1x))", items);
}

// NOBS values, ten to a record.
void printTenPerRecord(std::string_view format, const lib::Table<float, kMaxObs>& values) {
    std::vector<fmt::Out> items;
    for (int i = 1; i <= STATE.NOBS; ++i) items.emplace_back(values(i));
    print(format, items);
}

// What the line cards held: two-theta, d or q values.
void printKind(std::string_view kind) {
    printText("0the input consisted of");
    printText("+" + std::string(23, ' ') + std::string(kind));
}

// Takes line i out of the tables, keeping the order of the rest.
void dropLine(int i) {
    State& st = STATE;
    for (int j = i; j < st.NOBS; ++j) {
        st.OBS(j) = st.OBS(j + 1);
        st.TWTHET(j) = st.TWTHET(j + 1);
        st.INTSY(j) = st.INTSY(j + 1);
    }
    st.INTSY(st.NOBS).clear();
    --st.NOBS;
}

// Two-theta in degrees of a line with sin(theta) = x, or false when it has none.
bool twoThetaOfSine(float x, float& twoTheta) {
    if (!(x > 0.0f) || x > 1.0f) return false;
    twoTheta = 2.0f * std::asin(x) * lib::kDegreesPerRadian;
    return true;
}

// d values to q with their two-theta; a line beyond the wavelength is dropped.
void convertDValues(float zercor) {
    State& st = STATE;
    for (int i = 1; i <= st.NOBS;) {
        float twoTheta = 0.0f;
        if (!twoThetaOfSine(st.wavel / (2.0f * st.OBS(i)), twoTheta)) {
            print(
                "(' the d-value',f10.5,' is smaller than half the wavelength: it has no two theta and is "
                "dropped')",
                {st.OBS(i)});
            dropLine(i);
            continue;
        }
        st.TWTHET(i) = twoTheta + zercor;
        st.OBS(i) = qOfTwoTheta(st.TWTHET(i));
        ++i;
    }
}

// The same for q values.
void convertQValues(float zercor) {
    State& st = STATE;
    for (int i = 1; i <= st.NOBS;) {
        float twoTheta = 0.0f;
        if (!twoThetaOfSine(std::sqrt(st.OBS(i)) * st.wavel / 200.0f, twoTheta)) {
            print("(' the q-value',f10.2,' lies beyond the largest q of the wavelength: it is dropped')",
                  {st.OBS(i)});
            dropLine(i);
            continue;
        }
        st.TWTHET(i) = twoTheta + zercor;
        if (std::abs(zercor) >= 1e-8f) st.OBS(i) = qOfTwoTheta(st.TWTHET(i));
        ++i;
    }
}

// The explanation of the reliability criterion applied to every cell.
void printCriterion(float e) {
    printText("0this program calculates a number of unit cells.");
    printText(" every unit cell found is tested by a simplified criterion for the");
    printText(" reliability of a powder pattern indexing,");
    printText(" p.m. de wolff, j. appl. cryst. 1 (1968) 108-113.");
    printText(
        " in order that the unit cell be able to pass the  test (m20 .gt. 10), and assuming that you did "
        "not");
    printText(" miss too many lines (n20=50), the criterion demands that the mean error in your data is");
    const std::string margin(20, ' ');
    const std::string stars(50, '*');
    printText("0" + margin + stars);
    print("(1x,20x,'*   less than ',f8.3,5x,'degrees two theta',5x,'*')", {e});
    printText(" " + margin + stars);
}

// The windows OBSMT..OBSPT of every line, and the automatic tolerance when
// the card gave none.
void setWindows(float& TOLGIN) {
    State& st = STATE;
    for (int pass = 1;; ++pass) {
        if (st.ITEST == 1) {
            printText("0the q-values with their limits of error,q +/- tolerance (tolg)");
            printText("       q        q-tol     q+tol ");
        }
        for (int i = 1; i <= st.NOBS; ++i) {
            st.OBSPT(i) = qOfTwoTheta(st.TWTHET(i) + st.tolg);
            st.OBSMT(i) = 2.0f * st.OBS(i) - st.OBSPT(i);
            if (st.ITEST == 1) print("(1x,3f10.1)", {st.OBS(i), st.OBSMT(i), st.OBSPT(i)});
        }
        float sum = 0.0f;
        for (int i = 1; i <= 20; ++i) sum += st.OBSPT(i) - st.OBSMT(i);
        const float mean = sum / 40.0f;
        if (st.ITEST == 1) {
            print("('0with a tolerance of',f6.3,' degrees twotheta,',' the mean delta q becomes',f7.2)",
                  {st.tolg, mean});
        }
        if (pass == 2) return;
        const float e = mean > 0.0f ? (st.OBS(20) / 1000.0f) * st.tolg / mean : 0.0f;
        printCriterion(e);
        if (std::abs(st.tolg - TOLGIN) < 0.0001f) return;
        st.tolg = std::min(2.0f * e, 0.06f);
        TOLGIN = st.tolg;
    }
}

// QEQTOL, the difference below which two q values count as equal, from the
// closest pair of lines; a warning for each pair closer than the limit allows.
void setEqualityLimit() {
    State& st = STATE;
    const float q0 = std::max(0.0005f * st.OBS(20), 0.8f);
    float s = 8.0f * q0;
    for (int i = 2; i <= st.NOBS; ++i) {
        const float delta = st.OBS(i) - st.OBS(i - 1);
        if (delta > s) continue;
        s = delta;
        if (delta >= 1.6f * q0) continue;
        const float w = 57.295776f * st.wavel * delta / (200.0f * std::sqrt(st.OBS(i)));
        const std::string crosses(39, 'x');
        printText("0" + crosses);
        print("(' the difference in q-values between line ',i3,' and the next is only ',f6.2)",
              {i - 1, delta});
        print("(' this is only ',f5.2,' degrees two theta')", {w});
        printText("            please  check  your  input");
        printText(
            " the program will continue, but may not give the correct answers since the limit for  *equal* "
            "values can be too low");
        printText(" " + crosses);
    }
    st.QEQTOL = std::max(s / 8.0f, 0.5f);
    print("('0q-values will be considered to be equal when they differ less than',f4.1)", {st.QEQTOL});
}

}  // namespace

// The observed lines of one problem as q, two-theta with the zero correction
// and the window the two-theta tolerance allows, sorted; the tables all of ITO works on.
void inplin(float& prntmr, float& prntln, int indat, const std::string& intens, float& TOLGIN) {
    State& st = STATE;
    lib::Table<float, kMaxInput> QIN;
    lib::Table<std::string, kMaxInput> IIN;
    std::string INTY[kLineCardValues];
    for (int i = 1; i <= 8; ++i) st.CEL(i) = 0.0f;

    float zercor = 0.0f;
    readFields(readCard(), "(f10.4,f10.1,f10.0)", {zercor, prntmr, prntln});
    if (prntmr < 0.1f) prntmr = 4.0f;
    if (prntln < 0.1f) prntln = 14.0f;

    if (indat != st.ITOINP) {
        // The lines can only come from the input file itself.
        print("('0the line positions are to be read from unit',i4,', but only the input file can be read.')",
              {indat});
        printText(" this problem is skipped");
        st.NOBS = 0;
        st.QMINABC = 0.0f;
        st.SKIPREASON = "ITO skipped a problem whose lines are to be read from another unit";
        return;
    }

    int n = 0;
    for (;;) {
        const std::string card = readCard();
        if (intens == "1") {
            readFields(card, "(8(f7.3,a2,1x))",
                       {st.CEL(1),
                        {INTY[0], 2},
                        st.CEL(2),
                        {INTY[1], 2},
                        st.CEL(3),
                        {INTY[2], 2},
                        st.CEL(4),
                        {INTY[3], 2},
                        st.CEL(5),
                        {INTY[4], 2},
                        st.CEL(6),
                        {INTY[5], 2},
                        st.CEL(7),
                        {INTY[6], 2},
                        st.CEL(8),
                        {INTY[7], 2}});
        } else {
            readFields(
                card, "(8f10.5)",
                {st.CEL(1), st.CEL(2), st.CEL(3), st.CEL(4), st.CEL(5), st.CEL(6), st.CEL(7), st.CEL(8)});
        }
        float sum = 0.0f;
        for (int i = 1; i <= kLineCardValues; ++i) sum += std::abs(st.CEL(i));
        if (sum < 0.1f) break;
        for (int i = 1; i <= kLineCardValues; ++i) {
            if (st.CEL(i) < 0.1f) continue;
            ++n;
            QIN(n) = st.CEL(i);
            IIN(n) = INTY[i - 1];
        }
        n = std::min(n, kLineCountCut);
    }
    st.NOBS = n;

    print("('0the input consisted of the following',i4,' lines ')", {st.NOBS});
    printValues("(10(1x,f8.3,1x,a2,1x))", st.NOBS, QIN, IIN);

    st.NOBS = std::min(st.NOBS, kMaxObs);
    for (int i = 1; i <= st.NOBS; ++i) {
        st.OBS(i) = QIN(i);
        st.INTSY(i) = IIN(i);
    }

    bool descending = false;
    for (int i = 1; i <= std::min(5, st.NOBS - 1); ++i) {
        if (st.OBS(i) > st.OBS(i + 1)) descending = true;
    }
    bool qInput = false;
    if (descending) {
        srtlin(0);
        printKind(" d-values.");
        convertDValues(zercor);
    } else {
        srtlin(1);
        qInput = st.NOBS > 0 && st.OBS(st.NOBS) >= 180.0f;
        if (qInput) {
            print("('0the number of lines that will be used is',i4)", {st.NOBS});
            printKind(" q-values.");
            convertQValues(zercor);
        } else {
            printKind(" two thetas.");
            for (int i = 1; i <= st.NOBS; ++i) {
                st.TWTHET(i) = st.OBS(i) + zercor;
                st.OBS(i) = qOfTwoTheta(st.TWTHET(i));
            }
            print("('0the wavelength is  ',f8.4)", {st.wavel});
        }
    }
    if (!qInput) {
        print("('0the number of lines that will be used is',i4)", {st.NOBS});
        if (std::abs(zercor) > 0.0001f) {
            print("('0a zero correction of',f6.3,'  degrees twotheta was applied to all lines ')", {zercor});
        }
        printText("0the input leads to the following q-values   ");
    }
    printObservedQ();

    if (st.NOBS < 20) {
        print("('0the number of useful lines  is',i4)", {st.NOBS});
        printText(
            " since this is less than the minimum number of lines that the program needs (20),"
            "you cannot expect reliable  results.");
        printEmpty();
        printText(" this problem is skipped");
        // Values below 0.1 are not lines, and a card of them ends the list.
        st.SKIPREASON = st.NOBS == 0 ? "ITO found no line of at least 0.1: a smaller value ends its line list"
                                     : "ITO skipped a problem: it needs 20 lines of at least 0.1 and had " +
                                           std::to_string(st.NOBS);
        return;
    }

    if (st.ITEST == 1 && std::abs(zercor) >= 0.0001f) {
        print("('0twothetas and q s after applying a zero correction of  ',f10.4)", {zercor});
        printTenPerRecord("(10f12.2)", st.TWTHET);
        printEmpty(2);
        printTenPerRecord("(10f12.1)", st.OBS);
    }

    setWindows(TOLGIN);
    setEqualityLimit();

    st.QMINABC = st.OBS(1) / 17.0f;
    const float maxEdge = st.QMINABC > 0.0f ? 100.0f / std::sqrt(st.QMINABC) : 0.0f;
    print("('0the lower limit for the values of a,b,c is ',f8.2)", {st.QMINABC});
    print("(' the maximum edge of the unit cell is   ',f6.1,' angstrom ')", {maxEdge});
    if (st.QMINABC <= 2.0f) {
        printText(
            "0from your data one expects a very large unit cell.  this requires an accuracy that is better "
            "than");
        printText(" 0.005 degrees two theta in your observations.");
        printText(" see: j.w. visser, j. appl. cryst. 2 (1969) 89-95.");
        printText(" the program cannot handle this case without some modification. this problem is skipped.");
        st.SKIPREASON = "ITO skipped a problem whose unit cell would be too large for it";
    }
}

}  // namespace ito
