#include "lib/space_groups.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "lib/strings.h"

namespace lib {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---- Laue class of a spaced symbol -------------------------------------

// One word of the symbol reduced to the character that decides the class:
// glide letters count as mirrors, screw axes as their rotation, and a 2-fold
// axis as a mirror (2 and m give the same Laue class).
char laueCharacter(std::string word) {
    if (!word.empty() && word[0] == '-') word.erase(0, 1);
    for (char& c : word)
        if (c == 'a' || c == 'b' || c == 'c' || c == 'd' || c == 'n') c = 'm';
    if (word.size() >= 2 && word[0] >= '1' && word[0] <= '6' && word[1] >= '1' && word[1] <= '5') word.erase(1, 1);
    if (!word.empty() && word[0] == '2') word[0] = 'm';
    return word.empty() ? ' ' : word[0];
}

// ---- Spacing of compact symbols -----------------------------------------

// A piece of a compact symbol: an axis digit (perhaps with its minus sign),
// or a letter; "/X" joins a plane letter to the axis before it.
struct Unit {
    std::string text;
    bool axis = false;
    bool minus = false;
    bool afterBlank = false;  // no screw axis is formed across a blank
    char digit() const { return text[minus ? 1 : 0]; }
    bool plainDigit() const { return axis && !minus && text.size() == 1; }
};

std::vector<Unit> splitUnits(const std::string& rest) {
    std::vector<Unit> units;
    bool blank = false;
    bool minus = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (c == '-') {
            minus = true;
            continue;
        }
        if (c == '/' && !units.empty()) {
            std::size_t j = i + 1;
            while (j < rest.size() && rest[j] == ' ') ++j;
            units.back().text += '/';
            if (j < rest.size()) units.back().text += rest[j];
            i = j;
            continue;
        }
        Unit u;
        u.text = (minus ? "-" : "") + std::string(1, c);
        u.axis = isDigit(c);
        u.minus = minus;
        u.afterBlank = blank;
        units.push_back(u);
        minus = false;
        blank = false;
    }
    if (minus) units.push_back(Unit{"-", false, true, blank});
    return units;
}

struct Word {
    std::string text;
    bool axis = false;
    bool screw = false;
    char digit = ' ';  // the rotation of an axis word
};

// The positions of a Hermann-Mauguin symbol: one word, three words, or two
// for the cubic groups (3 in second place) and the rhombohedral lattice;
// screw axes after the first word are 21, and none follow a 3- or 6-fold
// first axis; a lone 1 only stands in triclinic, monoclinic full and
// trigonal symbols.
bool validWords(const std::vector<Word>& words, bool rhombohedral) {
    const std::size_t k = words.size();
    if (k < 1 || k > 3) return false;
    const char first = words[0].axis ? words[0].digit : ' ';
    const bool cubic = k >= 2 && words[1].axis && !words[1].screw && words[1].digit == '3';
    if (k == 2 && !cubic && !rhombohedral) return false;
    for (std::size_t j = 0; j < k; ++j) {
        const Word& w = words[j];
        if (j > 0 && w.screw && (w.text.compare(0, 2, "21") != 0 || first == '3' || first == '6')) return false;
        const bool lone1 = w.axis && !w.screw && w.digit == '1';
        if (lone1 && k > 1 && first != '3' && first != '1') return false;
    }
    return true;
}

// Depth-first over the ways to pair a digit with its screw subscript (a
// subscript m of an n-fold axis has 1 <= m < n), screw pairs tried first;
// the first division into valid positions wins.
bool divideUnits(const std::vector<Unit>& units, std::size_t at, bool rhombohedral, std::vector<Word>& words) {
    if (at == units.size()) return validWords(words, rhombohedral);
    if (words.size() >= 3) return false;
    const Unit& u = units[at];
    if (!rhombohedral && u.plainDigit() && at + 1 < units.size()) {
        const Unit& next = units[at + 1];
        const char n = u.digit();
        if (next.axis && !next.minus && !next.afterBlank && (n == '2' || n == '3' || n == '4' || n == '6') &&
            next.digit() >= '1' && next.digit() < n) {
            words.push_back(Word{u.text + next.text, true, true, n});
            if (divideUnits(units, at + 2, rhombohedral, words)) return true;
            words.pop_back();
        }
    }
    words.push_back(Word{u.text, u.axis, false, u.axis ? u.digit() : ' '});
    if (divideUnits(units, at + 1, rhombohedral, words)) return true;
    words.pop_back();
    return false;
}

std::vector<Word> unitWords(const std::vector<Unit>& units) {
    std::vector<Word> words;
    for (const Unit& u : units) words.push_back(Word{u.text, u.axis, false, u.axis ? u.digit() : ' '});
    return words;
}

// ---- The Sohncke groups --------------------------------------------------

using Box = std::array<float, 6>;

const char* const kSohnckeSymbols[kSohnckeGroups] = {
    "P 1",      "P 2",       "P 21",      "C 2",       "P 2 2 2",   "P 2 2 21",   "P 21 21 2", "P 21 21 21",
    "C 2 2 21", "C 2 2 2",   "F 2 2 2",   "I 2 2 2",   "I 21 21 21", "P 4",       "P 41",      "P 42",
    "P 43",     "I 4",       "I 41",      "P 4 2 2",   "P 4 21 2",  "P 41 2 2",   "P 41 21 2", "P 42 2 2",
    "P 42 21 2", "P 43 2 2", "P 43 21 2", "I 4 2 2",   "I 41 2 2",  "P 3",        "P 31",      "P 32",
    "R 3",      "P 3 1 2",   "P 3 2 1",   "P 31 1 2",  "P 31 2 1",  "P 32 1 2",   "P 32 2 1",  "R 3 2",
    "P 6",      "P 61",      "P 65",      "P 62",      "P 64",      "P 63",       "P 6 2 2",   "P 61 2 2",
    "P 65 2 2", "P 62 2 2",  "P 64 2 2",  "P 63 2 2",  "P 2 3",     "F 2 3",      "I 2 3",     "P 21 3",
    "I 21 3",   "P 4 3 2",   "P 42 3 2",  "F 4 3 2",   "F 41 3 2",  "I 4 3 2",    "P 43 3 2",  "P 41 3 2",
    "I 41 3 2",
};

// The boxes as the decimals of the table (0.667 and 0.677 are both there).
const Box& sohnckeBox(int entry) {
    struct Group {
        Box box;
        std::initializer_list<int> entries;
    };
    static const Group groups[] = {
        {{0, 0, 0, 1, 1, 1}, {1, 56}},
        {{0, 0, 0, 1, 1, 0.5f}, {2, 3, 53}},
        {{0, 0, 0, 0.5f, 0.5f, 1}, {4, 5, 6, 7, 8, 14, 15, 16, 17}},
        {{0, 0, 0, 0.5f, 0.5f, 0.5f}, {9, 12, 13, 18, 20, 21, 25, 57}},
        {{0, 0, 0, 0.25f, 0.5f, 1}, {10}},
        {{0, 0, 0, 0.25f, 0.25f, 1}, {11}},
        {{0, 0, 0, 0.5f, 1, 0.25f}, {19, 24}},
        {{0, 0, 0, 1, 1, 0.125f}, {22, 23, 26, 27}},
        {{0, 0, 0, 0.5f, 0.5f, 0.25f}, {28, 62}},
        {{0, 0, 0, 0.5f, 1, 0.125f}, {29}},
        {{0, 0, 0, 0.667f, 0.677f, 1}, {30}},
        {{0, 0, 0, 1, 1, 0.333f}, {31, 32, 44, 45}},
        {{0, 0, 0, 0.667f, 0.667f, 0.333f}, {33}},
        {{0, 0, 0, 0.667f, 0.667f, 0.5f}, {34, 35, 46}},
        {{0, 0, 0, 1, 1, 0.167f}, {36, 37, 38, 39, 42, 43, 50, 51}},
        {{0, 0, 0, 0.667f, 0.667f, 0.167f}, {40}},
        {{0, 0, 0, 0.677f, 0.5f, 1}, {41}},
        {{0, 0, 0, 0.667f, 0.5f, 0.5f}, {47}},
        {{0, 0, 0, 1, 1, 0.083f}, {48, 49}},
        {{0, 0, 0, 0.667f, 0.677f, 0.125f}, {52}},
        {{0.25f, 0, 0, 0.75f, 0.5f, 0.5f}, {54}},
        {{0, 0, 0, 1, 0.5f, 0.5f}, {55, 58}},
        {{0.25f, 0, 0.5f, 0.75f, 0.5f, 1}, {59}},
        {{0.5f, 0.25f, 0, 1, 0.75f, 0.25f}, {60}},
        {{0.125f, 0.125f, 0.25f, 0.375f, 0.375f, 0.75f}, {61}},
        {{0.25f, 0, 0.25f, 1, 0.75f, 0.75f}, {63}},
        {{0.25f, 0, 0.25f, 0.75f, 0.75f, 1}, {64}},
        {{0.125f, 0.125f, 0.375f, 0.625f, 0.375f, 0.875f}, {65}},
    };
    for (const Group& g : groups)
        for (int e : g.entries)
            if (e == entry) return g.box;
    return groups[0].box;
}

}  // namespace

const Table<std::string, kSohnckeGroups> SPACEGROUP = [] {
    Table<std::string, kSohnckeGroups> t;
    for (int i = 1; i <= kSohnckeGroups; ++i) t(i) = kSohnckeSymbols[i - 1];
    return t;
}();

void CenteringFromSpaceGroup(std::string& symbol, std::int32_t& centering) {
    LeftJustify(symbol);
    switch (symbol.empty() ? ' ' : UpcaseChar(symbol[0])) {
        case 'A': centering = kCenteringA; break;
        case 'B': centering = kCenteringB; break;
        case 'C': centering = kCenteringC; break;
        case 'F': centering = kCenteringF; break;
        case 'I': centering = kCenteringI; break;
        case 'R': centering = kCenteringR; break;
        default: centering = kCenteringP; break;
    }
}

void LaueClassFromSpaceGroup(std::string& symbol, std::int32_t& cls) {
    LeftJustify(symbol);
    // The words after the lattice letter and one blank, split at single
    // blanks, at most 6 characters each.
    std::string rest = fixedField(symbol, kSpaceGroupLength).substr(2);
    LowcaseString(rest);
    char c[3];
    std::size_t p = 0;
    for (char& ch : c) {
        std::string word;
        if (p < rest.size()) {
            std::size_t e = rest.find(' ', p);
            if (e == std::string::npos) e = rest.size();
            word = rest.substr(p, std::min<std::size_t>(e - p, 6));
            p = e + 1;
        }
        ch = laueCharacter(word);
    }
    auto is = [&c](char a, char b, char d) { return c[0] == a && c[1] == b && c[2] == d; };
    const char lattice = symbol.empty() ? ' ' : symbol[0];
    if (is('m', ' ', ' ')) { cls = 3; return; }
    if (is('m', '1', '1')) { cls = 2; return; }
    if (is('1', 'm', '1')) { cls = 3; return; }
    if (is('1', '1', 'm')) { cls = 4; return; }
    for (char& ch : c)
        if (ch == ' ') ch = '1';
    if (is('1', '1', '1')) { cls = 1; return; }
    if (is('m', 'm', 'm')) { cls = 5; return; }
    if (is('4', '1', '1')) { cls = 6; return; }
    if (is('4', 'm', 'm')) { cls = 7; return; }
    if (c[0] == '3' && lattice == 'R') {
        if (is('3', '1', '1')) { cls = 9; return; }
        if (c[1] == 'm') { cls = 12; return; }
    }
    if (c[0] == '3' && lattice == 'P') {
        if (is('3', '1', '1')) { cls = 8; return; }
        if (is('3', 'm', '1')) { cls = 10; return; }
        if (is('3', '1', 'm')) { cls = 11; return; }
    }
    if (is('6', '1', '1')) { cls = 13; return; }
    if (is('6', 'm', 'm')) { cls = 14; return; }
    if (is('m', '3', '1')) { cls = 15; return; }
    if (is('m', '3', 'm')) { cls = 16; return; }
    // Cubic groups led by a 4-fold axis (P 4 3 2, I -4 3 d, F 4/m -3 2/m)
    // are all m-3m.
    if (c[0] == '4' && c[1] == '3') { cls = 16; return; }
    cls = 1;
}

void NormalizeSpaceGroupSymbol(std::string& symbol, std::size_t length) {
    for (char& ch : symbol)
        if (ch == '(' || ch == ')') ch = ' ';
    LeftJustify(symbol);
    symbol = fieldText(symbol);
    if (symbol.empty() || symbol.size() > kSpaceGroupLength) return;
    std::string upper = symbol;
    UpcaseString(upper);
    const char lattice = upper[0];
    if (std::string("PFABCIR").find(lattice) == std::string::npos) return;

    const std::vector<Unit> units = splitUnits(upper.substr(1));
    std::vector<Word> words;
    if (!divideUnits(units, 0, lattice == 'R', words)) words = unitWords(units);
    // In cubic symbols the 3 in second place is written without its bar
    // (Fm-3m is F M 3 M).
    if (words.size() >= 2 && words[1].text == "-3") words[1].text = "3";

    std::string out(1, lattice);
    for (const Word& w : words) out += " " + w.text;
    symbol = fitField(out, length);
}

std::int32_t LookupSohnckeSpaceGroup(const std::string& symbol, std::array<float, 6>& box) {
    std::string key = fitField(symbol, kSohnckeSymbolLength);
    if (key == "P 1 2 1") key = "P 2";
    else if (key == "P 1 21 1") key = "P 21";
    else if (key == "C 1 2 1") key = "C 2";
    for (int i = 1; i <= kSohnckeGroups; ++i) {
        if (SPACEGROUP(i) == key) {
            box = sohnckeBox(i);
            return i;
        }
    }
    box = sohnckeBox(1);
    return 0;
}

}  // namespace lib
