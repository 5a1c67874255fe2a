// The two instruction texts that a problem can ask for on its first
// parameter card: the manual with the card table, and the special features.
#include <string>
#include <string_view>

#include "ito/cards.h"
#include "ito/routines.h"

namespace ito {

namespace {

// Writes the records in list order through printText, so a paragraph is one call. The first
// character of a record is its carriage control and not text: a blank for the next line, 0 for an
// extra line before it, 1 for a new page. A record that starts with a letter would lose that
// letter to the control.
void printAll(std::initializer_list<std::string_view> records) {
    for (std::string_view r : records) printText(r);
}

// Columns of the card-table header " column  format  name   default   meaning".
constexpr std::size_t kTableColumns[] = {1, 9, 17, 24, 34};

// The five entries stand in the order of the heading words, and tableRow relies on that order. The
// views do not own their text, so a row must be built from strings that outlive it, as the
// literals of the two tables below do.
struct CardRow {
    std::string_view column, format, name, defaultValue, meaning;
};

// One row of the card table, each entry at the column of its heading word
// (one blank after an entry that reaches into the next column).
std::string tableRow(char control, const CardRow& row) {
    // The order here must match kTableColumns: entry i is placed at offset kTableColumns[i].
    const std::string_view entries[] = {row.column, row.format, row.name, row.defaultValue, row.meaning};
    // The control character fills offset 0, so the offsets in kTableColumns count it and the first
    // entry starts right behind it at offset 1.
    std::string line(1, control);
    // Trace for the row of man: the line has length 1, so "1" goes in at once and gives 2. Seven
    // blanks bring it to 9 for "a1", six more from 11 to 17 for "man", four from 20 to 24 for "0",
    // and nine from 25 to 34 for the meaning. An entry without characters adds nothing, but the
    // padding for the next one still lines up.
    for (int i = 0; i < 5; ++i) {
        if (line.size() < kTableColumns[i]) {
            // The subtraction is unsigned, so it may be done only under the test above; with a
            // line already past the column it would wrap to a huge count.
            line.append(kTableColumns[i] - line.size(), ' ');
        } else if (i > 0) {
            // The entry before has reached or passed this column. "nsyst(1)" starts at 17 and
            // leaves the line at length 25, so its default goes to offset 26 instead of 24. The
            // next column is padded to 34 again, so the shift does not spread. The first entry
            // needs no blank, as the control character already precedes it.
            line += ' ';
        }
        line += entries[i];
    }
    return line;
}

// Rows are printed in this order. A meaning too long for one line runs on in the row below it, so
// such pairs must stay together when rows are added or moved.
constexpr CardRow kFirstCard[] = {
    {"1", "a1", "man", "0", "prints these instructions, unless man=9"},
    {"2", "a1", "instr", "0", "prints instructions for special features if instr=1"},
    {"3", "a1", "intens", "0", "reads intensities besides line positions (8(f7.3,a3)) if intens=1"},
    {"4", "i1", "nsolmx", "4", "number of solutions printed out extensively."},
    {"5- 6", "i2", "nsyst(1)", "0", "orthorhombic system,  +1=yes, -1=no, 0=indifferent."},
    {"7- 8", "i2", "nsyst(2)", "0", "monoclinic system, as above"},
    {"9-10", "i2", "nsyst(3)", "0", "triclinic system, as above"},
    {"11-15", "f5.2", "tol2", "3.0 (qu)", "tolerance(range) on 2-dimensional search."},
    {"16-20", "f5.2", "tol3", "4.5 (qu)", "tolerance(range) on 3-dimensional search."},
    {"21-30", "f10.5", "wavel", "1.5406(a)", "wavelength"},
    {"31-32", "i2", "linco", "0", "if linco .gt. 0, enter line combinations or zones(4f10.2),"},
    {"", "", "", "", "end with a blank card,or a card with a zero in the first column"},
    {"33", "i1", "lzerck", "0", "gives a check on zero-errors when lzerck > 0"},
    {"34", "i1", "k (enl)", "0", "gives output of intermediate results, if k .ge. 1"},
    {"35-36", "i2", "nq1", "3", "nq1 and nq2 determine the numbers of lines to be used in"},
    {"37-38", "i2", "nq2", "6", "combinations for finding zones."},
    {"39-40", "i2", "nz1", "6", "nz1 and nz2 do the same for finding lattices from zones"},
    {"41-42", "i2", "nz2", "6", ""},
    {"43-44", "i2", "nr", "0", "refinement and evaluation only if nr .gt. 0. trial lattices required"},
    {"45-46", "i2", "indat", "5", "number of the unit on which to read the line positions"},
    {"47-48", "i2", "list", "1", "prints a list of all calc and obs lines for *list* lattices"},
    {"49-50", "i2", "j(test)", "0", "test output is  printed when  j.ge.1"},
    {"51-60", "f10.5", "wmol", "0.0", "molecular weight"},
    {"61-70", "f10.5", "dobs", "0.0", "observed density"},
    {"71-78", "f8.4", "tolg", "6.0", "tolerance on the match between calculated and observed two thetas."},
    {"79-80", "i2", "ntst", "0", "number,indicating where in the main program,  test output should start"},
};

// A table of its own because the column numbers start again at 1 on the second card; prtman puts a
// separate heading above it.
constexpr CardRow kSecondCard[] = {
    {"1-10", "f10.4", "zercor", "0.0", "zero correction (degrees twotheta), to be applied to all lines"},
    {"11-20", "f10.1", "prntmr", "4.0", "the minimum figure of merit for a lattice to be printed"},
    {"21-30", "f10.0", "prntln", "14.", "the minimum number of indexed lines for a lattice to be printed."},
};

// A heading of the special-feature text: 10 blanks after the control "0".
std::string heading(std::string_view text, int blanks = 10) {
    // The text starts at offset blanks + 1, behind the control character. The count is converted
    // to an unsigned size, so it must not be negative.
    return "0" + std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

}  // namespace

// The instruction manual, on the output file.
void prtman() {
    // Control 1 puts the manual on a new page.
    printText("1" + std::string(10, ' ') + "***  instruction  manual  ***" + std::string(20, ' ') +
              "---  version 9  ---");
    printEmpty();
    printAll({" in case of problems, write or call",
              "      the crystallographer who looks after this program in your laboratory,",
              "      or the authors of the program in which it is built."});
    printAll({"0this program tries to find the unit cell from the powder pattern. its principles are",
              " described in: j.w. visser, j. appl. cryst. 2 (1969) 89-95."});
    printEmpty();
    // Example of the unit: d = 5 angstrom gives q = (100/5)**2 = 400 qu. The tolerances tol2 and
    // tol3 and the lattice constants are on this same scale.
    printAll({" most calculations are carried out in q-values, q = (100/d)**2, with d the interplanar",
              " distance in angstrom. all values are in q-units (qu) unless said otherwise."});
    printEmpty();
    printAll({" the input is read on unit 5, the output is written on unit 6 and the card images are",
              " printed on unit 4."});
    printEmpty();
    // The records carry their own control characters, so the one that starts with 0 puts an extra
    // line inside the list without a second call. The end card of point 6 is what lets the loop in
    // itomain stop.
    printAll({" the usual input of this program should consist of",
              " 1.a title card, containing up to 80 characters",
              " 2.a parameter card, which may be completely blank",
              " 3.another parameter card. can also be blank.", " 4.a number of lines cards.",
              "   30 to 35 lines give the best results, 20 lines are the minimum and only the first 40",
              "   lines are used. give the lines in ascending order of two-theta, that is in descending",
              "   order of d. two-theta, q or d values are read in the format 8f10.5; positions may be",
              "   left blank. only the first six lines must be in order, after which all lines are",
              "   sorted. a line is dropped by giving it a minus sign.",
              " 5.a blank card (or a zero in col. 1 if you wish", "   to end the lines of one problem.",
              "0  repeat the points 1-4 as many times as problems",
              " 6.a card containing the word -- end -- in the first three columns, to finish the input."});
    printEmpty();
    // A record holding just the control character: it turns the page, and the text that follows
    // starts below the top line.
    printText("1");
    printText(" the parameter card can contain the following parameters--");
    printEmpty();
    // The heading words start at offsets 1, 9, 17, 24 and 34, the values of kTableColumns. If the
    // spacing here changes, that array must change with it or the entries no longer stand under
    // their words.
    printText(" column  format  name   default   meaning");
    for (const CardRow& row : kFirstCard) printText(tableRow(' ', row));
    printText("0on second card");
    // The first row gets control 0, which sets it off from the heading by an extra line; the rows
    // after it get a blank and follow closely.
    bool first = true;
    for (const CardRow& row : kSecondCard) {
        printText(tableRow(first ? '0' : ' ', row));
        first = false;
    }
}

// The instructions for the special features, on the output file.
void prtspec() {
    // Fixed text from here to the end: no value of the current problem is read, so limits and
    // defaults named in it must be kept in step with the code by hand.
    printText("1 instructions for special features *** version 9 ***");
    printEmpty();
    printText(heading("col  3  **intens**"));
    printAll({" with intens=1 the intensities are read together with the line positions, in the format",
              " 8(f7.3,a2,1x). an intensity is read as characters, for instance a two-digit figure or",
              " vs, w, vw. it is printed beside its line; no calculation uses it."});
    printText(heading("col  4  **nsolmx**"));
    // The count is also held to the number of accepted lattices: solutions lowers nsolmx to nr
    // when fewer were found.
    printAll({" the maximum number of solutions that are printed with a list of indexed reflections.",
              " the q-scheme is printed only with intermediate results (column 34) and for a figure of",
              " merit above 4.0."});
    printText(heading("col 5-6, 7-8, 9-10   **nsyst**"));
    // The preference is applied in solutions, after the lattices have been found and ranked once.
    // It widens the windows of the observed lines there and skips the systems whose value is below
    // the threshold.
    printAll({" the preference for a crystal system: 0 indifferent, +1 if you are pretty sure of it,",
              " -1 if you are sure of the opposite. it works only in the last part of the program,",
              " where it doubles the tolerances, and only for orthorhombic, monoclinic and triclinic",
              " lattices."});
    // Eleven blanks here put the text at offset 12 behind the control character. The next record
    // has twelve blanks, the first of which is its control, so the two column headings stand
    // exactly under each other.
    printText(heading("col 11-15   **tol2**", 11));
    printText(std::string(12, ' ') + "col 16-20   **tol3**");
    printAll({" the tolerances of the search for zones (tol2) and for lattices (tol3), in q-units.",
              " for very good data on a large cell 2.5 or 2.0 may be better; for a small cell about 4.0."});
    printText(heading("col 31-31  **linco**"));
    printAll({" your own line combinations or zones may be given after the line cards and their blank",
              " card, in the format 3f10.2,f10.1, fewer than 40 of them, ended by a blank card.",
              " two values are taken as a combination of lines, three values as a zone (third constant",
              " 0.08 for a rectangular zone); the fourth value is a quality figure: a single digit",
              " punched in column 31 gives a high one."});
    printAll({" a known zone helps the search a great deal: give it with a high quality figure and the",
              " program combines it with the zones it finds itself.",
              " lines of a zone that are known to belong together may be given as a line combination."});
    printText(heading("col 33   ***lzerchk***"));
    printAll({" with a positive value the program checks the lines for a zero error: all two-theta values",
              " are shifted together and the higher orders of the low-angle lines are counted."});
    printText("1");
    printText(heading("col 43-44   **nr**"));
    // The order a to f is that of CEL(1) to CEL(6), and refpar computes q with the same pairing: d
    // with k*l, e with l*h, f with h*k. An orthogonal edge of 10 angstrom gives a constant of
    // 10000/100 = 100.
    printAll({" your own trial lattices may be given after the lines, 6 data per card (format 6f10.2):",
              " the coefficients a..f of", "  q=h*h*a+k*k*b+l*l*c+k*l*d+l*h*e+h*k*f",
              " where q=10000/(d*d)  (d=interplanar spacing in a)",
              "0a direct lattice in angstrom and decimal degrees may be entered instead.",
              " the list ends with a card with zero or blank in columns 1-10."});
    printText(heading("col 47-48  **list**"));
    printAll({" the list of observed and calculated lines is printed for the best solution by default,",
              " but not when it would exceed 100 calculated lines. a number in column 48 gives it for",
              " more solutions; a negative value suppresses it. default 1."});
    printText(heading("col 71-78   **tolg**"));
    printAll({" the tolerance on two theta in hundredths of a degree (6.0 means 0.060 degrees), used by",
              " the zone and lattice searches and by the refinement. 4.0 or 3.5 for very accurate data."});
    printText(heading("col  79-80  *ntst**"));
    // The numbers are the sections of testout, 1 to 9, with 99 selecting all of them.
    printText(" limits the test output to one part of the program, given by its number.");
    // testout divides the number by 11 to get the first section: 66 gives 66/11 = 6, so sections 6
    // to 9 are printed, while a plain 6 prints section 6 alone.
    printText(
        "0multiplying the number of the part by 11 makes the test output continue to the end (88 for the "
        "last part).");
    printEmpty(2);
    printText(heading("col 1-10  **prntmr**"));
    // latphase compares the refined figure of merit with this limit, and the number of indexed
    // lines with the next one, when it judges the lattices.
    printText(" lattices with a lower figure of merit are not printed. 4.0 is the absolute minimum.");
    printText(heading("col 11-20     **prntln**"));
    printAll({" lattices that index fewer lines are not printed. such lattices are sometimes",
              " sublattices of the true one."});
    printEmpty(3);
    printAll({"0**note**  a useful strategy is to improve the data before the run: lines whose higher",
              " orders were observed can be corrected from them, a missing low order can often be",
              " inferred from its higher orders, and multiple orders show whether there is a zero",
              " error. see also subroutine zerchk."});
}

}  // namespace ito
