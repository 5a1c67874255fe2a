// TREOR90 input: a title, one two-theta value per record, a record with a
// value not above 0, keyword cards up to "END*". Reads one problem, echoes it
// to the output file and derives the limits of the trial tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "lib/convert.h"
#include "platform/fmtio.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace fmt = platform::fmt;

namespace {

// 63 keywords, each introduced by "*"; a used keyword's "*" becomes "/".
constexpr const char* kKeywordTable =
    "*OH1*OK1*OL1*OS1*OH2*OK2*OL2*OS2*OH3*OK3*OL3*OS3*KH*KK*KL*KS*THH*THK*THL*THS"
    "*MERIT*NIX*LIST*OMIT*SELECT*USE*IQ*MONO*MH1*MK1*ML1*MH2*MK2*ML2*MH3*MK3*ML3"
    "*MS1*MS2*MS3*MH4*MK4*ML4*MS4*CHOICE*CONTINUE*MONOGAM*MONOSET*MRESONE*MRESTWO"
    "*VCRIT*IDIV*SHORT*TRIC*D1*SSQTL*D2*CEM*VOL*WAVE*DENS*EDENS*MOLW*.";
// Keywords 1 to 54 take integers and 55 to 63 take reals. D1 stands 55th in the table, so it goes
// to entry 55 - 55 + 1 = 1 of the real values. A keyword inserted before it moves this border.
constexpr int kFirstRealKeyword = 55;
constexpr int kMaxKeyword = 10;
constexpr int kMaxValue = 15;
// Longest item held before its delimiter: 10 characters of keyword, the "=" and 15 of value.
constexpr int kMaxItem = 26;
// Reading code for input that ends too early. PrintCardError tests it to choose its wording, so it
// must differ from the codes 1 to 5 that ParseKeywordCard sets itself.
constexpr int kEndOfFileCode = 6;

using IntField = int State::*;
using RealField = float State::*;

// Entry i must be the field of keyword i in kKeywordTable, because values are copied to and from
// the state by position alone. MERIT is keyword 21 and therefore the 21st entry here.
constexpr IntField kIntFields[kIntKeywords] = {
    &State::OH1,     &State::OK1,      &State::OL1,     &State::OS1,     &State::OH2,     &State::OK2,
    &State::OL2,     &State::OS2,      &State::OH3,     &State::OK3,     &State::OL3,     &State::OS3,
    &State::KH,      &State::KK,       &State::KL,      &State::KS,      &State::THH,     &State::THK,
    &State::THL,     &State::THS,      &State::MERIT,   &State::NIX,     &State::LIST,    &State::OMIT,
    &State::SELECT,  &State::USE,      &State::IQ,      &State::MONO,    &State::MH1,     &State::MK1,
    &State::ML1,     &State::MH2,      &State::MK2,     &State::ML2,     &State::MH3,     &State::MK3,
    &State::ML3,     &State::MS1,      &State::MS2,     &State::MS3,     &State::MH4,     &State::MK4,
    &State::ML4,     &State::MS4,      &State::CHOICE,  &State::CONTINUE, &State::MONOGAM, &State::MONOSET,
    &State::MRESONE, &State::MRESTWO,  &State::VCRIT,   &State::IDIV,    &State::SHORT,   &State::TRIC,
};
// Same rule for the real keywords, counted from kFirstRealKeyword: CEM is keyword 58 and the
// fourth entry.
constexpr RealField kRealFields[kRealKeywords] = {
    &State::D1, &State::SSQTL, &State::D2, &State::CEM, &State::VOL, &State::WAVE,
    &State::DENS, &State::EDENS, &State::MOLW,
};

// Format 300.
void PrintCardError() {
    Print("(' **ERROR** PROGRAM CONTROL CARD INVALID.')");
    Print("(' PROBABLY MISSING COMMA OR DELIMITER KEYWORD')");
    Print("(' OR UNIDENTIFIED KEYWORD.')");
}

// Format 300 and the card that the reading stopped at, as the user wrote it,
// so that a hand-made file shows where it went wrong.
void PrintCardError(int code, const std::string& card) {
    PrintCardError();
    std::string text = card;
    // For a card of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (code == kEndOfFileCode) {
        Print("(' THE INPUT ENDS BEFORE END*. LAST CARD READ: ',a)", {text});
    } else {
        Print("(' CARD: ',a)", {text});
    }
}

void PrintVersion() {
    Console("(a)", {" OPTIMIZED CODE - VERSION JANUARY 1990 "});
    Print("(a)", {" VERSION JANUARY 1990 "});
}

// One record padded with blanks to the card length; false at the end of the file.
bool ReadCard(int unit, std::string& card) {
    std::string line;
    // On failure the card keeps its earlier content, which lets the error message show the last
    // card that was read.
    if (fmt::ReadLine(unit, line, kCardLength) != fmt::Ok) return false;
    card = line;
    card.resize(kCardLength, ' ');
    return true;
}

// The number of the keyword in the table (1..63), marking it used; 0 when it
// is not there or already used. An empty keyword is no keyword: it would
// otherwise match the empty entry between the last "*" and the ".".
int LookUpKeyword(std::string& table, const std::string& keyword) {
    if (keyword.empty()) return 0;
    int number = 0;
    std::size_t pos = 0;
    while (pos < table.size() && table[pos] != '.') {
        // Both "*" and "/" end an entry, so used keywords still count and the numbers of those
        // behind them do not shift. IQ is number 27 whether or not USE has been taken.
        const std::size_t end = table.find_first_of("*/.", pos + 1);
        if (end == std::string::npos) break;
        ++number;
        // The whole entry is compared, so "D" does not match "D1". An entry already marked "/" is
        // passed over, which makes a repeated keyword come back as 0.
        if (table[pos] == '*' && table.compare(pos + 1, end - pos - 1, keyword) == 0) {
            table[pos] = '/';
            return number;
        }
        pos = end;
    }
    return 0;
}

// Keyword defaults of a problem, from the start values of the state.
void SetKeywordDefaults(State& s) {
    const State defaults;
    for (IntField f : kIntFields) s.*f = defaults.*f;
    for (RealField f : kRealFields) s.*f = defaults.*f;
}

// The limits of the constant product for Z = 1, 2, ... from the density and
// its error, up to the first Z whose cell exceeds the volume limit.
void SetDensityWindows(State& s) {
    // The sign of VOL selects a mode of the run; only its size is the volume limit.
    const float vol = std::fabs(s.VOL);
    // A cell with Z formula units has the volume Z * MOLW / (0.6023 * density), so low and high
    // stand for the largest and smallest volume allowed for each Z.
    const float low = 0.6023f * (s.DENS - s.EDENS);
    const float high = 0.6023f * (s.DENS + s.EDENS);
    // With V as the cell volume, the product limit is (WAVE^2 / 4)^3 / V^2, hence the sixth power
    // of the wavelength and the divisor 64. The caller has set DENS to 0 when MOLW is not
    // positive, so the division by zm is not reached with 0.
    const float wave6 = s.WAVE * s.WAVE * s.WAVE * s.WAVE * s.WAVE * s.WAVE;
    s.ZCOUNT = 0;
    for (int z = 1; z <= kDensityWindows; ++z) {
        const float zm = static_cast<float>(z) * s.MOLW;
        s.VOL1(z) = wave6 * (low * low) / (64.0f * (zm * zm));
        s.VOL2(z) = wave6 * (high * high) / (64.0f * (zm * zm));
        s.ZCOUNT = z;
        // The test comes after the window is stored, so the first Z above the limit is still
        // counted. With MOLW 100, DENS 2, EDENS 0 and a limit of 200 the volumes are about 83, 166
        // and 249, and ZCOUNT ends at 3.
        if (zm / high > vol) break;
    }
}

// Reads the title and the lines; false with the status set on a failure. The
// title is read before the version lines are written, so that a CONTINUE
// with no further problem adds nothing to the output.
bool ReadLines(State& s, int& status, Tags& TAGUT) {
    std::string title;
    if (fmt::ReadLine(s.TRINP, title, kTitleLength) != fmt::Ok) {
        // Running out of input after at least one problem is the normal end: ENDOFINPUT is set and
        // status is left as it was. For the first problem the same condition is an error.
        if (s.PROBLEM > 1) {
            s.ENDOFINPUT = 1;
            return false;
        }
        PrintVersion();
        PrintCardError();
        status = 2;
        return false;
    }
    PrintVersion();
    s.TITLE = title;
    Print("(a)", {fmt::Padded(s.TITLE, kTitleLength)});
    s.NLINES = 0;
    for (int i = 1;; ++i) {
        // A full list ends without a closing record being read; NLINES then stays at
        // kMaxReadLines.
        if (i > kMaxReadLines) {
            s.T1(kMaxLines) = 0.0f;
            break;
        }
        float value = 0.0f;
        if (fmt::Read(s.TRINP, "(f16.0)", {value}) != fmt::Ok) {
            // The title is record 1, so line i is record i + 1.
            Print("(' **ERROR** THE LINE LIST ENDS OR CANNOT BE READ AT RECORD',i4)", {i + 1});
            status = 2;
            return false;
        }
        s.T1(i) = value;
        TAGUT(i).clear();
        // The closing value has already been stored behind the last line but is not counted in
        // NLINES. The negated test also stops on a NaN.
        if (!(value > 0.0f)) break;
        Print("(f16.6)", {value});
        s.NLINES = i;
    }
    return true;
}

// The options in force, echoed on the output file.
void PrintEcho(const State& s) {
    if (s.LIST != 0) Print("(' PRINT ALL TRIALS WITH IQ GE',i5)", {s.IQ});
    Print("(' STOP LIMITS')");
    Print("(' FIGURE OF MERIT REQUIRED=',i5)", {s.MERIT});
    Print("(' MAX NUMBER OF UNINDEXED LINES IN FIGURE OF MERIT TEST=',i5)", {s.NIX});
    if (s.IDIV != 0) Print("(' THE 7 FIRST LINES ADJUSTED BY THEIR HIGHER ORDERS')");
    if (s.OMIT == 0) {
        Print("(' CUBIC,TETRAGONAL,HEXAGONAL AND ORTHOROMBIC SYMMETRY')");
    } else {
        Print("(' ORTHOROMBIC SYMMETRY')");
    }
    Print("(' MAX CELL EDGE=',f5.1,' MAX CELL VOLUME=',f10.1)", {s.CEM, std::fabs(s.VOL)});
    Print("(' D1=',f10.6,' SSQTL=',f10.6,' D2=',f10.6,' WAVE=',f10.6)", {s.D1, s.SSQTL, s.D2, s.WAVE});
    if (s.DENS > 0.00001f) {
        Print("(' ','MOLAR WEIGHT=',f10.3,' DENSITY=',f10.3)", {s.MOLW, s.DENS});
        Print("(' MAX. DENSITY DEVIATION=',f10.3)", {s.EDENS});
    }
}

}  // namespace

// The value of a decimal digit; notDigit for any other character.
void DigitValue(char character, int& value, bool& notDigit) {
    // When no digit matches, value keeps what it held, so callers must look at notDigit first.
    static const char ICH[] = "0123456789";
    for (int i = 0; i < 10; ++i) {
        if (ICH[i] == character) {
            value = i;
            notDigit = false;
            return;
        }
    }
    notDigit = true;
}

// The number in the first `length` characters of IVAL: kind 1 an integer,
// 2 a real, 3 not a number.
void ParseKeywordValue(int& intResult, float& realResult, int length, int& kind, std::string& IVAL) {
    // The text is lengthened when needed but not cut, so that the substring below has exactly
    // `length` characters.
    IVAL.resize(std::max<std::size_t>(IVAL.size(), static_cast<std::size_t>(length)), ' ');
    bool negative = false;
    const std::size_t minus = IVAL.find('-');
    if (minus != std::string::npos && static_cast<int>(minus) < length) {
        // The minus becomes a blank, and blanks are skipped below, so the digit loops need not
        // know about signs. A second minus remains and makes the value kind 3.
        IVAL[minus] = ' ';
        negative = true;
    }
    const std::string text = IVAL.substr(0, length);
    const std::size_t point = text.find('.');
    int digit = 0;
    bool notDigit = false;
    if (point != std::string::npos) {
        float sum = 0.0f;
        float weight = 1.0f;
        // The whole part is read leftwards from the point with weights 1, 10, 100, then the
        // fraction rightwards with 0.1, 0.01. "12.5" gives 2 + 10 + 0.5. A second point is no
        // digit and ends in kind 3.
        for (std::size_t i = point; i-- > 0;) {
            if (text[i] == ' ') continue;
            DigitValue(text[i], digit, notDigit);
            if (notDigit) {
                kind = 3;
                return;
            }
            sum += static_cast<float>(digit) * weight;
            weight *= 10.0f;
        }
        weight = 0.1f;
        for (std::size_t i = point + 1; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            DigitValue(text[i], digit, notDigit);
            if (notDigit) {
                kind = 3;
                return;
            }
            sum += static_cast<float>(digit) * weight;
            weight *= 0.1f;
        }
        kind = 2;
        realResult = negative ? -sum : sum;
        return;
    }
    // Without a point the digits are summed from the right: "250" is 0 + 50 + 200. A blank value
    // has no digits and gives the integer 0.
    long long sum = 0;
    long long weight = 1;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == ' ') continue;
        DigitValue(text[i], digit, notDigit);
        if (notDigit) {
            kind = 3;
            return;
        }
        sum += digit * weight;
        weight *= 10;
    }
    // Fifteen digits fit in 64 bits; the keyword takes what a 32-bit integer holds.
    sum = std::min<long long>(sum, 2147483647LL);
    kind = 1;
    intResult = static_cast<int>(negative ? -sum : sum);
}

// Reads items up to "END*", possibly over several cards, and stores values by keyword number.
// Codes 1 (too long), 2 (no "=", or keyword unknown or repeated), 3 (not a number) and 6 (end of
// input) stop the reading. Codes 4 and 5 only note that a real was given for an integer keyword or
// the reverse; the value is converted and reading goes on.
void ParseKeywordCard(std::string& IFILD, lib::Table<int, kIntKeywords>& NFILD,
                      lib::Table<float, kRealKeywords>& RFILD, int firstReal, int& code, int unit,
                      std::string* offendingCard) {
    code = 0;
    std::string card;
    // Runs on each way out. It turns the used marks back into "*" so the table can serve again,
    // and hands over the card only for the codes that stop the reading.
    const auto restore = [&] {
        std::replace(IFILD.begin(), IFILD.end(), '/', '*');
        if (offendingCard != nullptr && code != 0 && code != 4 && code != 5) *offendingCard = card;
    };
    if (!ReadCard(unit, card)) {
        code = kEndOfFileCode;
        restore();
        return;
    }
    std::string item;
    int pos = 0;
    while (true) {
        ++pos;
        // The item is not cleared at a card boundary, so a keyword or value may continue on the
        // next card.
        if (pos > kCardLength) {
            if (!ReadCard(unit, card)) {
                code = kEndOfFileCode;
                break;
            }
            pos = 1;
        }
        const char ch = card[pos - 1];
        // Blanks are dropped everywhere, even inside a word: "U SE = 19," reads as "USE=19,".
        if (ch == ' ') continue;
        // An item is evaluated only when its delimiter arrives, so the last one before END needs a
        // comma or "*" too.
        if (ch != ',' && ch != '*') {
            item += ch;
            if (static_cast<int>(item.size()) > kMaxItem) {
                code = 1;
                break;
            }
            continue;
        }
        if (item.empty()) continue;  // two delimiters in a row
        const std::size_t equals = item.find('=');
        const std::string keyword = item.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        // The total length alone is not enough: 12 characters of keyword and 13 of value fit in 26
        // but break the keyword limit.
        if (static_cast<int>(keyword.size()) > kMaxKeyword || static_cast<int>(value.size()) > kMaxValue) {
            code = 1;
            break;
        }
        // Checked before the "=" test, because END carries no value. Only "*" closes it; "END,"
        // falls through and ends with code 2.
        if (ch == '*' && keyword.compare(0, 3, "END") == 0) break;
        if (equals == std::string::npos) {
            code = 2;
            break;
        }
        const int number = LookUpKeyword(IFILD, keyword);
        if (number == 0) {
            code = 2;
            break;
        }
        value.resize(kMaxValue, ' ');
        int intValue = 0;
        float realValue = 0.0f;
        int kind = 0;
        ParseKeywordValue(intValue, realValue, kMaxValue, kind, value);
        if (kind == 3) {
            code = 3;
            break;
        }
        if (kind == 1) {
            // The keyword's place decides the type stored, not the way the number was written.
            // "CEM=25" is an integer for keyword 58, so it becomes 25.0 in RFILD(4) with code 5.
            if (number < firstReal) {
                NFILD(number) = intValue;
            } else {
                RFILD(number - firstReal + 1) = static_cast<float>(intValue);
                code = 5;
            }
        } else if (number >= firstReal) {
            RFILD(number - firstReal + 1) = realValue;
        } else {
            NFILD(number) = lib::SaturatingInt(realValue);
            code = 4;
        }
        item.clear();
    }
    restore();
}

// Reads one problem: the lines as ascending sin^2 theta with their marks,
// then the keyword cards, and sets the limits and defaults of the run.
void TreorReadInput(int& status, Tags& TAGUT, Tags& TAGSAVE) {
    State& s = STATE;
    // Counted before ReadLines, which uses the number to tell a missing first problem from the end
    // of the input.
    ++s.PROBLEM;
    s.NCYCLES = 3;
    s.QFORM.fill(0.0f);
    s.SOLUTIONFOUND = 0;
    s.NKOTA = 0;
    s.TRIALSEEN = 0;
    if (!ReadLines(s, status, TAGUT)) return;

    // Must come before USE and IQ are set, since it resets these two as well. Their defaults
    // depend on the list: 25 lines give USE 19 and IQ 16, 10 lines give 10 and 7.
    SetKeywordDefaults(s);
    s.USE = std::min(s.NLINES, 19);
    s.IQ = s.USE - 3;
    // Kept so that, after the cards, a value the user changed can be told from the default.
    const int useDefault = s.USE;
    const int iqDefault = s.IQ;

    lib::Table<int, kIntKeywords> NFILD;
    lib::Table<float, kRealKeywords> RFILD;
    // The tables start with the current values, so keywords that are not on the cards come back
    // unchanged when the tables are copied to the state.
    for (int i = 1; i <= kIntKeywords; ++i) NFILD(i) = s.*kIntFields[i - 1];
    for (int i = 1; i <= kRealKeywords; ++i) RFILD(i) = s.*kRealFields[i - 1];
    std::string table = kKeywordTable;
    int code = 0;
    std::string offendingCard;
    ParseKeywordCard(table, NFILD, RFILD, kFirstRealKeyword, code, s.TRINP, &offendingCard);
    // Codes 4 and 5 are accepted conversions. On the others the values read so far are dropped,
    // because the copy to the state comes later.
    if (code >= 1 && code != 4 && code != 5) {
        PrintCardError(code, offendingCard);
        status = 2;
        return;
    }
    status = 0;
    for (int i = 1; i <= kIntKeywords; ++i) s.*kIntFields[i - 1] = NFILD(i);
    for (int i = 1; i <= kRealKeywords; ++i) s.*kRealFields[i - 1] = RFILD(i);
    // CEM is squared in a divisor below, and a zero wavelength would make the derived limits zero.
    if (s.CEM <= 0.0f || s.WAVE <= 0.0f) {
        Print("(' **ERROR** CEM AND WAVE MUST BE POSITIVE.')");
        status = 2;
        return;
    }
    if (s.NLINES < 1) {
        Print("(' **ERROR** NO OBSERVED LINES.')");
        status = 2;
        return;
    }
    if (s.SELECT < 0 || s.SELECT > s.NLINES) s.SELECT = 0;
    if (s.MOLW <= 0.0f) s.DENS = 0.0f;  // no windows without a molar weight

    s.TRICSTATE = s.TRIC + 1;
    // A negative VOL asks for the half-volume mode, which replaces the MONO and MONOSET values
    // from the cards.
    if (s.VOL < 0.0f) {
        s.MONO = 135;
        s.MONOSET = 7;
        s.HALFVOLMODE = 1;
        s.VOLPASS = 1;
        s.VOLSTAGE = 1;
    } else {
        s.HALFVOLMODE = 0;
        s.VOLPASS = 0;
        s.VOLSTAGE = 0;
    }
    s.TRICSUBSTAGE = 1;
    s.NCELLS020 = s.NCELLSMONOGEN = s.NCELLSMONOZONE = s.NCELLSTRIC = 0;
    s.MONOSTAGE = 0;
    s.ZCOUNT = 0;
    s.ALLINDEXED = 0;
    s.VOLMAX = std::fabs(s.VOL);
    s.VOLSTEP = std::fabs(s.VOL) * 0.5f;
    const float cosMono = std::cos(static_cast<float>(s.MONO) * 0.0174533f);
    // 4 cos^2 of the angle MONO in degrees; 135 gives 4 * 0.5 = 2.
    s.COSBETA4 = 4.0f * cosMono * cosMono;

    Console("(' ichoi = ',i5)", {s.CHOICE + 1});
    for (int i = 1; i <= s.NLINES; ++i) Console("(f10.4)", {s.T1(i)});
    for (int i = 1; i <= s.NLINES; ++i) {
        // The factor is pi / 360: it halves two-theta and turns degrees into radians. 60 degrees
        // becomes sin^2(30) = 0.25. From here on T1 holds sin^2 theta, which the tolerances and
        // later tests expect.
        const float x = std::sin(s.T1(i) * 0.008726646f);
        s.T1(i) = x * x;
    }
    for (int i = 1; i <= s.NLINES; ++i) Console("(f10.4)", {s.T1(i)});
    for (int i = 2; i <= s.NLINES; ++i) {
        if (s.T1(i) < s.T1(i - 1)) {
            Console("(a)", {" WARNING: THE LINES ARE NOT IN ASCENDING ORDER; THEY ARE USED AS GIVEN"});
            break;
        }
    }

    // Copies are passed because the check rewrites USE and IQ whenever it removes a line, which
    // would otherwise overwrite values chosen on the cards.
    int useCopy = s.USE;
    int iqCopy = s.IQ;
    CheckHigherOrderLines(s.T1, TAGUT, s.NLINES, s.D1, s.SSQTL, s.D2, s.IDIV, s.TROUT, useCopy, iqCopy,
                          s.NREMOVED, TAGSAVE);
    if (s.IQ == iqDefault) s.IQ = iqCopy;
    if (s.USE == useDefault) s.USE = useCopy;
    // NLINES is still at least 1 here, because the check does not remove the first line, so the
    // bounds of the clamp are in order.
    s.USE = std::clamp(s.USE, 1, std::min(kMaxTestLines, s.NLINES));
    // NREMOVED is 0 again when the check returns, so the number of removed lines is found from the
    // full and the working list.
    s.NDELETED = s.NSQDI - s.NLINES;

    PrintEcho(s);
    if (s.DENS > 0.00001f) SetDensityWindows(s);

    // sin^2 theta of the first order of the longest allowed edge, the smallest value a cell
    // constant may take. WAVE 1.54 and CEM 25 give 2.3716 / 2500, about 0.00095.
    s.AMIN = s.WAVE * s.WAVE / (4.0f * s.CEM * s.CEM);
    const float w2 = s.WAVE * s.WAVE;
    // 0.015625 is 1/64, so this is (WAVE^2 / 4)^3, the same factor as in the density windows.
    s.LAMBDA6 = w2 * w2 * w2 * 0.015625f;
    // The hexagonal form has a factor 4/3 before h^2 + hk + k^2, so the limit for the same edge is
    // larger by that factor.
    s.AMINHEX = s.AMIN * 4.0f / 3.0f;
    s.ID2 = lib::SaturatingInt(s.D2 * 100000.0f + 0.5f);
    s.ID1 = lib::SaturatingInt(s.D1 * 100000.0f + 0.5f);
    // With VOL = -2000, VOLFULL keeps 2000 and VOLMAX drops to 1000. VOLHALF is taken after this
    // step and so holds the reduced limit; in the normal mode it equals the full one.
    if (s.HALFVOLMODE == 1) {
        s.VOLFULL = s.VOLMAX;
        s.VOLMAX = s.VOLMAX / 2.0f;
    }
    s.SQMINCEM = s.AMIN;
    s.VOLHALF = s.VOLMAX;

    for (int i = 1; i <= s.USE; ++i) {
        if (s.T1(i) > 0.327f) {
            Print("(' NUMBER OF LINES WITH SQ LESS THAN 0.327 NOT EQUAL TO',i5)", {s.USE});
            s.IQ = i - 4;
            s.USE = i - 1;
            break;
        }
        s.IC(i) = lib::SaturatingInt(s.T1(i) * 100000.0f + 0.5f);
    }
    // USE is 0 when the first line is already too high; stopping here keeps IC(USE) below from
    // being read at index 0.
    if (s.USE < 1) {
        Print("(' **ERROR** NO TEST LINE WITH SINE SQUARE THETA BELOW 0.327.')");
        status = 2;
        return;
    }
    Print("(' NUMBER OF TEST LINES=',i5,' IQ REQUIRED=',i5)", {s.USE, s.IQ});
    s.ICLAST = s.IC(s.USE) + 60;
    // Codes as in FormValue: 1 cubic, 3 orthorhombic. OMIT skips the systems of higher symmetry.
    s.SYSTEMCODE = s.OMIT != 0 ? 3 : 1;
}

// Takes out of the working list each line that is 4, 9 or 16 times one of the
// first seven (a higher order), with a note for each; SQD keeps the full list.
void CheckHigherOrderLines(LineTable& T1, Tags& TAGUT, int& NLINES, float D1, float SSQTL, float D2,
                           int IDIV, int TROUT, int& USE, int& IQ, int& NREMOVED, Tags& TAGSAVE) {
    State& s = STATE;
    // Fixed on entry; it does not follow NLINES when lines are removed.
    const int W = std::min(NLINES, 7);
    NREMOVED = 0;
    static constexpr int kMultipliers[3] = {4, 9, 16};
    // The tolerance follows the computed multiple, not the observed line: D1 below SSQTL, D2 from
    // there on.
    const auto matches = [&](int i, int f, int j) {
        const float x = static_cast<float>(f) * T1(i);
        const float tol = x < SSQTL ? D1 : D2;
        return std::fabs(T1(j) - x) <= tol;
    };
    if (IDIV != 0) {
        for (int f : kMultipliers) {
            for (int i = 1; i <= W; ++i) {
                for (int j = i + 1; j <= NLINES; ++j) {
                    if (matches(i, f, j)) {
                        // Dividing the higher order by f also divides its measuring error, so it
                        // gives a better value for the base line. Only the first match for each f
                        // is used, and a later multiplier works from the value already adjusted.
                        T1(i) = T1(j) / static_cast<float>(f);
                        break;
                    }
                }
            }
        }
    }
    // Saved after the adjustment and before the removals, so SQDI has the improved values of all
    // lines, with their marks in TAGSAVE.
    s.NSQDI = NLINES;
    for (int i = 1; i <= NLINES; ++i) {
        s.SQDI(i) = T1(i);
        TAGSAVE(i) = TAGUT(i);
    }
    bool removed = true;
    // Each removal moves the lines behind it, so the search starts again from the first
    // multiplier. It ends because each round but the last shortens the list.
    while (removed) {
        removed = false;
        for (int f : kMultipliers) {
            for (int i = 1; i <= W && !removed; ++i) {
                for (int j = i + 1; j <= W; ++j) {
                    if (!matches(i, f, j)) continue;
                    const int shown = NREMOVED + j;
                    static constexpr const char* kMessage =
                        "(' LINE NUMBER=',I3,' SHOULD NOT BE INCLUDED IN THE TREOR',/,"
                        "' BASE LINE SETS. SINE SQUARE THETA FOR THIS LINE =',I3,/,"
                        "' TIMES SINE SQUARE THETA FOR LINE NUMBER =',I3,/,"
                        "' LINE NUMBER=',I3,' WILL BE SKIPPED IN THE TRIAL PHASE.')";
                    Console(kMessage, {shown, f, i, shown});
                    platform::fmt::Write(TROUT, kMessage, {shown, f, i, shown});
                    ++NREMOVED;
                    // The marks move down together with the values; otherwise they would belong to
                    // the wrong lines.
                    for (int k = j; k <= NLINES - 1; ++k) {
                        T1(k) = T1(k + 1);
                        TAGUT(k) = TAGUT(k + 1);
                    }
                    --NLINES;
                    USE = std::min(NLINES, 19);
                    IQ = USE - 3;
                    // Once the list is shorter than W, another pass would compare entries behind
                    // its end. A list of seven lines or fewer therefore loses one line at most.
                    if (NLINES < W) {
                        NREMOVED = 0;
                        return;
                    }
                    removed = true;
                    break;
                }
            }
            if (removed) break;
        }
    }
    NREMOVED = 0;
}

}  // namespace treor
