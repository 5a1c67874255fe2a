// Format parsing and number texts of the formatted input/output layer.
#include "platform/fmtio_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "platform/fmtio.h"

namespace platform::fmt::detail {
namespace {

// ---------------------------------------------------------------- parsing

class Parser {
public:
    // Only a view is kept, so the format text must outlive the parser. Quoted texts are copied
    // into their nodes.
    explicit Parser(std::string_view s) : s_(s) {}

    // On false, out still holds the items completed before the fault.
    bool parseAll(std::vector<Node>& out) {
        if (!parseList(out, false)) return false;
        skipBlanks();
        // peek gives '\0' both at the end and for a NUL character inside the text, and parseList
        // stops on either; comparing the position turns the second case into a failure.
        return pos_ == s_.size();
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;

    void skipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    bool atEnd() {
        skipBlanks();
        return pos_ >= s_.size();
    }
    char peek() { return atEnd() ? '\0' : s_[pos_]; }

    // Digits, blanks between them ignored as in any format; -1 when none.
    int number() {
        // Because blanks between digits are ignored, a blank does not separate two numbers: "i5
        // 2x" is read as i52 followed by x, so a comma is needed there.
        skipBlanks();
        if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') return -1;
        long long v = 0;
        while (true) {
            skipBlanks();
            if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') break;
            v = v * 10 + (s_[pos_++] - '0');
            // The check after each digit also keeps v from overflowing, however many digits
            // follow. The result -2 is distinct from -1 because a bare "a" accepts a missing
            // number but not an oversized one.
            if (v > 100000) return -2;  // no sensible field is this wide
        }
        return static_cast<int>(v);
    }

    // Collects items until the text ends (top level) or the closing parenthesis comes (group);
    // parseItem calls back here for nested groups. Meeting the other ending is a failure. Commas
    // between items are simply skipped, so "i5,f8.2", "i5 f8.2" and "i5,,f8.2" give the same two
    // nodes.
    bool parseList(std::vector<Node>& out, bool inGroup) {
        while (true) {
            char c = peek();
            if (c == '\0') return !inGroup;
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == ')') {
                if (!inGroup) return false;
                ++pos_;
                return true;
            }
            Node node;
            if (!parseItem(node)) return false;
            out.push_back(std::move(node));
        }
    }

    // Reads an optional count, the letter, then the widths that letter takes. The count becomes
    // the repeat of a field, group or slash and the width of x; before a quoted text or a colon it
    // is refused.
    bool parseItem(Node& node) {
        int count = number();
        if (count == -2 || count == 0) return false;
        char c = peek();
        // This steps past the end when no character is left, but c is then '\0' and the default
        // case fails the whole parse, so nothing is read from that position.
        ++pos_;
        switch (c) {
            case '(':
                node.type = Node::Type::Group;
                if (!parseList(node.children, true)) return false;
                // A group counts as data when an item in it, at whatever depth, takes a value from
                // the list; "(3x,'a')" does not.
                for (const Node& n : node.children) node.hasData = node.hasData || n.hasData;
                break;
            case '\'':
            case '"':
                if (count > 0) return false;
                node.type = Node::Type::Literal;
                return literal(c, node.text);
            case '/':
                node.type = Node::Type::Slash;
                break;
            case ':':
                if (count > 0) return false;
                node.type = Node::Type::Colon;
                return true;
            case 'x':
            case 'X':
                node.type = Node::Type::Skip;
                // "3x" is one node of width 3, not a node repeated three times.
                node.w = count > 0 ? count : 1;
                return true;
            case 'i':
            case 'I':
                node.type = Node::Type::Int;
                node.w = number();
                // Width 0 passes, and fit treats it as no limit; a missing or oversized width is
                // refused.
                if (node.w < 0) return false;
                if (peek() == '.') {
                    ++pos_;
                    node.d = number();
                    if (node.d < 0) return false;
                }
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'd':
            case 'D':
                node.type = (c == 'f' || c == 'F') ? Node::Type::Fixed : Node::Type::Exp;
                node.expLetter = (c == 'd' || c == 'D') ? 'D' : 'E';
                node.w = number();
                if (node.w < 0 || peek() != '.') return false;
                ++pos_;
                node.d = number();
                if (node.d < 0) return false;
                // An e directly after the decimals is taken as the exponent width, as in
                // "e12.4e3". Two E fields therefore need a comma between them: "e9.2e9.2" reads 9
                // as the exponent width and then fails on the point.
                if (node.type == Node::Type::Exp && (peek() == 'e' || peek() == 'E')) {
                    ++pos_;
                    node.e = number();
                    if (node.e <= 0) return false;
                }
                break;
            case 'a':
            case 'A':
                node.type = Node::Type::Chars;
                node.w = number();
                // A width of -1 stays in the node and marks an "a" without a width.
                if (node.w == 0 || node.w == -2) return false;
                break;
            default:
                return false;
        }
        // Quoted texts, x and the colon have already returned, so what remains besides groups and
        // slashes are the fields that take a list item.
        if (node.type != Node::Type::Group && node.type != Node::Type::Slash) node.hasData = true;
        node.repeat = count > 0 ? count : 1;
        return true;
    }

    // Works on the raw characters without skipBlanks, since blanks inside the quotes belong to the
    // text. Returns false when the closing quote is missing.
    bool literal(char quote, std::string& text) {
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c != quote) {
                text += c;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == quote) {
                text += quote;  // a doubled quote stands for one
                ++pos_;
                continue;
            }
            return true;
        }
        return false;
    }
};

// The outer parentheses, when they enclose the whole format.
std::string_view innerFormat(std::string_view s) {
    std::size_t a = s.find_first_not_of(" \t");
    std::size_t b = s.find_last_not_of(" \t");
    if (a == std::string_view::npos || s[a] != '(' || s[b] != ')') return s;
    // First and last parentheses need not belong together: in "(i5),(f8.2)" depth returns to 0
    // before the last character, so the text is kept whole. Parentheses inside quotes are not
    // counted.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = a; i <= b; ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote reopens at once: same effect
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i == b ? s.substr(a + 1, b - a - 1) : s;
        }
    }
    return s;
}

std::shared_ptr<const ParsedFormat> parse(std::string_view text) {
    auto parsed = std::make_shared<ParsedFormat>();
    Parser parser(innerFormat(text));
    parsed->ok = parser.parseAll(parsed->top);
    // The last top-level group wins, and it is recorded by its index in top so that its repeat
    // count is reached again on reversion.
    for (std::size_t i = 0; i < parsed->top.size(); ++i) {
        if (parsed->top[i].type == Node::Type::Group) parsed->reversion = i;
    }
    return parsed;
}

// Together with equal_to<> this lets the cache be searched by a string_view without building a
// string for each lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// ---------------------------------------------------------------- output

std::string stars(int w) {
    return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*');
}

std::string fit(std::string s, int w) {
    if (w == 0) return s;
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// "Infinity", "Inf" or "NaN", signed, as far as the field allows.
std::string nonFinite(double value, int w) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return fit("NaN", w);
    // "Infinity" has 8 letters, so minus infinity needs 9 columns; with 8 it becomes "-Inf", and
    // with 3 fit gives stars.
    if (w == 0 || w >= static_cast<int>(sign.size()) + 8) return fit(sign + "Infinity", w);
    return fit(sign + "Inf", w);
}

// Correctly rounded decimal digits of the exact binary value: `digits`
// significant digits as mantissa digits and the power of ten of the first.
void scientificDigits(double value, int digits, std::string& mantissa, int& exp10) {
    char buf[64];
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits - 1);
    std::string_view t(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t e = t.find('e');
    mantissa.clear();
    // For 0.05 with 3 digits the text is "5.00e-02", giving mantissa "500" and exp10 -2.
    for (char c : t.substr(0, e)) {
        if (c != '.') mantissa += c;
    }
    exp10 = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is left for it to
    // read.
    std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exp10);
}

// Returns an empty text when the exponent does not fit, which ExpField turns into stars. With e =
// 3 an exponent of 4 gives "E+004".
std::string exponentText(int exp10, int e, char letter) {
    std::string digits = std::to_string(exp10 < 0 ? -exp10 : exp10);
    std::string sign = exp10 < 0 ? "-" : "+";
    if (e > 0) {
        if (static_cast<int>(digits.size()) > e) return {};
        return letter + sign + std::string(static_cast<std::size_t>(e) - digits.size(), '0') + digits;
    }
    // Two digits after the letter; three take the letter's place.
    if (digits.size() < 2) digits.insert(0, 1, '0');
    if (digits.size() == 2) return letter + sign + digits;
    if (digits.size() == 3) return sign + digits;
    return {};
}

// Correctly rounded from the decimal text to the target's precision in one
// step; `magnitude` (the power of ten above the value) tells underflow, which
// reads as 0, from overflow, an error.
template <class T>
int convertDecimal(const std::string& text, long long magnitude, bool negative, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec == std::errc::result_out_of_range) {
        // 1e400 has magnitude 401 and is an error; 1e-400 has magnitude -399 and becomes zero.
        if (magnitude > 0) return Error;
        out = 0;
    } else if (r.ec != std::errc()) {
        return Error;
    }
    if (negative) out = -out;
    return Ok;
}

}  // namespace

// Bad formats are cached too, with ok false, so they are parsed once like the others. The key is a
// copy because the caller's view may not outlive the call.
std::shared_ptr<const ParsedFormat> GetFormat(std::string_view format) {
    // One entry per distinct format text of the program: a few hundred at most.
    static std::unordered_map<std::string, std::shared_ptr<const ParsedFormat>, TextHash, std::equal_to<>>
        cache;
    auto it = cache.find(format);
    if (it != cache.end()) return it->second;
    auto parsed = parse(format);
    cache.emplace(std::string(format), parsed);
    return parsed;
}

std::string IntField(long long value, int w, int m) {
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive
    // counterpart does not exist in the signed type.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Zero with m = 0 has no digits, so the field is all blanks. The minus is added after the zero
    // padding: -5 with w = 6 and m = 3 gives "  -005".
    std::string digits = (value == 0 && m == 0) ? std::string() : std::to_string(magnitude);
    if (m > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    if (value < 0) digits.insert(0, 1, '-');
    return fit(digits, w);
}

std::string FixedField(double value, int w, int d) {
    if (!std::isfinite(value)) return nonFinite(value, w);
    // The largest double has 309 digits before the point; the rest leaves room for sign and point
    // beside the d decimals.
    std::string buf(static_cast<std::size_t>(d) + 330, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, d);
    if (r.ec != std::errc()) return stars(w);
    std::string s(buf.data(), r.ptr);
    // to_chars writes no point at precision 0, but the field keeps one: 3 is written "3.".
    if (d == 0) s += '.';
    // The zero before the point goes only when the field has no room for it.
    if (w > 0 && static_cast<int>(s.size()) > w) {
        // The zero stands after the minus if there is one: -0.5 as f5.3 is "-0.500", one column
        // too long, and becomes "-.500".
        std::size_t zero = s[0] == '-' ? 1 : 0;
        if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
    }
    return fit(s, w);
}

std::string ExpField(double value, int w, int d, int e, char letter) {
    if (!std::isfinite(value)) return nonFinite(value, w);
    if (d <= 0) return stars(w);
    // Zero keeps this mantissa and exponent 0, since it has no first significant digit to scale
    // by.
    std::string mantissa(static_cast<std::size_t>(d), '0');
    int exp10 = 0;
    if (value != 0) {
        scientificDigits(value, d, mantissa, exp10);
        // 1234 with d = 4 comes back as "1234" and 3, and is written "0.1234E+04".
        ++exp10;  // 0.ddd form: one power more than d.dd
    }
    std::string expo = exponentText(exp10, e, letter);
    if (expo.empty()) return stars(w);
    std::string s = std::string(std::signbit(value) ? "-" : "") + "0." + mantissa + expo;
    // The zero before the point is given up first; if the text is still too long, fit writes
    // stars.
    if (w > 0 && static_cast<int>(s.size()) > w) s.erase(s[0] == '-' ? 1 : 0, 1);
    return fit(s, w);
}

std::string FreeReal(double value, int digits) {
    if (!std::isfinite(value)) return nonFinite(value, 0);
    std::string sign = std::signbit(value) && value != 0 ? "-" : "";
    if (value == 0) return "0." + std::string(static_cast<std::size_t>(digits) - 1, '0');
    std::string mantissa;
    int exp10 = 0;
    scientificDigits(value, digits, mantissa, exp10);
    // exp10 is taken after rounding, so a value just under 0.1 that rounds up to it is written in
    // fixed notation. With exp10 = digits - 1 the point comes last, as in "100000000." for 9
    // digits.
    if (exp10 >= 0 && exp10 < digits) {
        return sign + mantissa.substr(0, static_cast<std::size_t>(exp10) + 1) + "." +
               mantissa.substr(static_cast<std::size_t>(exp10) + 1);
    }
    if (exp10 == -1) return sign + "0." + mantissa;
    return sign + mantissa.substr(0, 1) + "." + mantissa.substr(1) + exponentText(exp10, 0, 'E');
}

// ---------------------------------------------------------------- input

int ParseIntField(std::string_view field, long long& value, long long lo, long long hi) {
    bool negative = false, digits = false, signSeen = false;
    unsigned long long v = 0;
    for (char c : field) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && !signSeen && !digits) {
            signSeen = true;
            negative = c == '-';
            continue;
        }
        if (c < '0' || c > '9') return Error;
        digits = true;
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v > (1ull << 63)) return Error;  // beyond any range asked for
    }
    if (signSeen && !digits) return Error;
    if (negative) {
        // Both lines go by way of one less, because the smallest long long cannot be negated
        // directly. For lo = -2147483648 the limit comes out as 2147483648.
        if (v > static_cast<unsigned long long>(-(lo + 1)) + 1) return Error;
        value = v == 0 ? 0 : -static_cast<long long>(v - 1) - 1;
    } else {
        if (v > static_cast<unsigned long long>(hi)) return Error;
        value = static_cast<long long>(v);
    }
    return Ok;
}

// The field is reduced to a string of digits and a power of ten, which convertDecimal turns into
// the target type. Blanks are passed over, even between digits.
int ParseRealField(std::string_view field, int d, bool toFloat, float& f, double& v) {
    // Gather sign, digits, point and exponent with the blanks left out.
    bool negative = false, point = false;
    std::string digits;
    int fractionDigits = 0;
    std::size_t i = 0, n = field.size();
    auto skip = [&] {
        while (i < n && field[i] == ' ') ++i;
    };
    skip();
    if (i == n) {
        f = 0;
        v = 0;
        return Ok;
    }
    if (field[i] == '+' || field[i] == '-') {
        negative = field[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    for (; i < n; ++i) {
        char c = field[i];
        if (c == ' ') continue;
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!(digits.empty() && c == '0')) digits += c;  // leading zeros carry nothing
            // Zeros dropped from digits still count here: "0.05" gives digits "5" and 2 decimals,
            // hence 5e-2.
            if (point) ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is an error, unlike the blank field above.
    if (!anyDigit) return Error;
    long long exponent = 0;
    if (i < n) {
        char c = field[i];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
            ++i;
            skip();
        } else if (c != '+' && c != '-') {
            return Error;
        }
        // A sign can follow the letter or stand in its place, so "1.5E+3" and "1.5+3" both read
        // 1500.
        bool expNegative = false;
        if (i < n && (field[i] == '+' || field[i] == '-')) {
            expNegative = field[i] == '-';
            ++i;
        }
        bool expDigits = false;
        for (; i < n; ++i) {
            c = field[i];
            if (c == ' ') continue;
            if (c < '0' || c > '9') return Error;
            expDigits = true;
            // Further digits are still checked but no longer added, which keeps exponent from
            // overflowing.
            if (exponent < 1000000) exponent = exponent * 10 + (c - '0');
        }
        if (!expDigits) return Error;
        if (expNegative) exponent = -exponent;
    }
    // Without a point the last d digits are decimals.
    long long exp10 = exponent - (point ? fractionDigits : d);
    // The implied decimals also apply when an exponent is given: with d = 2, "12345" is 123.45 and
    // "123E2" is 123. Here digits is empty because the field held only zeros; the sign is kept.
    if (digits.empty()) {
        f = negative ? -0.0f : 0.0f;
        v = negative ? -0.0 : 0.0;
        return Ok;
    }
    std::string text = digits + "e" + std::to_string(exp10);
    long long magnitude = exp10 + static_cast<long long>(digits.size());
    // A float is converted straight from the decimal text, because going through double would
    // round twice and could miss the nearest float.
    if (toFloat) {
        if (convertDecimal(text, magnitude, negative, f) != Ok) return Error;
        v = f;
    } else {
        if (convertDecimal(text, magnitude, negative, v) != Ok) return Error;
        f = static_cast<float>(v);
    }
    return Ok;
}

}  // namespace platform::fmt::detail
