// Parsed formats and the number texts of the formatted input/output layer,
// shared by its statements (fmtio.cpp) and its tests.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fmt::detail {

struct Node {
    enum class Type { Int, Fixed, Exp, Chars, Skip, Literal, Slash, Colon, Group };
    Type type = Type::Int;
    int repeat = 1;
    int w = -1;  // field width; -1 when not given (a alone)
    int d = -1;  // decimals of f and e, minimum digits of i (-1: none)
    int e = -1;  // exponent digits of e (-1: the default form)
    char expLetter = 'E';
    std::string text;            // of a literal
    std::vector<Node> children;  // of a group
    bool hasData = false;        // a group holding a data field somewhere
};

struct ParsedFormat {
    bool ok = false;
    std::vector<Node> top;
    std::size_t reversion = 0;  // the node where the format starts again
};

// Parses once per distinct text; the result lives for the whole run.
std::shared_ptr<const ParsedFormat> GetFormat(std::string_view format);

// Output fields, exactly w characters (w = 0: as wide as needed); "*" in every
// column when the value does not fit.
std::string IntField(long long value, int w, int m);
std::string FixedField(double value, int w, int d);
std::string ExpField(double value, int w, int d, int e, char letter);
// Free-format texts of reals: `digits` significant digits.
std::string FreeReal(double value, int digits);

// Input fields. `field` is the text of the field (a comma already cut off).
// Return Ok or Error.
int ParseIntField(std::string_view field, long long& value, long long lo, long long hi);
int ParseRealField(std::string_view field, int d, bool toFloat, float& f, double& v);

}  // namespace platform::fmt::detail
