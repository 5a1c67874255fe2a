/*
 * Carries ITO's records between its input and output units, both taken from STATE. Reading fails
 * by throwing CardFailure, so the routines need no status checks of their own, while the print
 * functions ignore the result of a write.
 */
#include "ito/cards.h"

#include <cmath>
#include <string>

#include "ito/routines.h"
#include "ito/state.h"

namespace ito {

namespace fmt = platform::fmt;

std::string readCard() {
    itonoop();
    std::string card;
    if (fmt::ReadLine(STATE.ITOINP, card) != fmt::Ok) throw CardFailure{"ITO's input file ends before its end card"};
    // Counted only after a successful read, so a later field error names the card just read.
    ++STATE.NCARDS;
    if (card.size() > static_cast<std::size_t>(kCardColumns)) card.resize(kCardColumns);
    return card;
}

void readFields(const std::string& card, std::string_view format, std::span<const fmt::In> places) {
    if (fmt::ReadText(card, format, places) != fmt::Ok) {
        throw CardFailure{"ITO could not read a number on card " + std::to_string(STATE.NCARDS) +
                          " of its input file"};
    }
}

void readFields(const std::string& card, std::string_view format, std::initializer_list<fmt::In> places) {
    readFields(card, format, std::span<const fmt::In>(places.begin(), places.size()));
}

void print(std::string_view format, std::span<const fmt::Out> values) {
    fmt::Write(STATE.ITOOUT, format, values);
}

void print(std::string_view format, std::initializer_list<fmt::Out> values) {
    print(format, std::span<const fmt::Out>(values.begin(), values.size()));
}

void printText(std::string_view record) {
    fmt::WriteLine(STATE.ITOOUT, record);
}

void printEmpty(int count) {
    for (int i = 0; i < count; ++i) fmt::WriteLine(STATE.ITOOUT, "");
}

float qOfTwoTheta(float twoTheta) {
    // Bragg's law gives 1/d = 2 sin(theta)/wavel, and the factor 100 is squared into 10^4.
    // Example: wavel 2 and two-theta 60 give r = 100, s = 0.5 and q = 2500, so d = 2. STATE.wavel
    // must be set and not zero.
    const float r = 200.0f / STATE.wavel;
    const float s = std::sin(twoTheta * 3.14159265f / 360.0f);
    return r * r * (s * s);
}

}  // namespace ito
