// Routines on the program's text fields. A field is held as a std::string
// with its text only (trailing blanks never count and are never returned);
// "blank" is the character 32 alone, a tab is no blank. Positions count from
// 1. Comparisons are exact and case-sensitive, texts are byte strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lib {

inline constexpr std::size_t kPathLength = 260;  // file names and paths
inline constexpr std::size_t kLineLength = 80;   // lines and records
inline constexpr std::size_t kKeyLength = 4;     // record keys

// The text of a field: its characters up to the last non-blank one.
std::string fieldText(const std::string& field);
// The text cut to `length` characters, without trailing blanks.
std::string fitField(const std::string& field, std::size_t length);
// The text followed by blanks up to `length` characters; a longer text stays whole.
std::string padField(const std::string& text, std::size_t length);
// Exactly `length` characters: the text cut there or padded with blanks.
std::string fixedField(const std::string& text, std::size_t length);

// Turns a line of a user's data file into numbers separated by single commas:
// every character but digits, "+", ",", "-", ".", "/", "E", "e" and blanks
// becomes a separator. empty is 1 for a blank line (left as it is), else 0,
// also when nothing but blanks is left.
void CleanNumberLine(std::string& line, int& empty);
// The same cleaning of `line` into `out` (whose storage it reuses).
void CleanNumberText(std::string_view line, std::string& out, int& empty);

// Position of the first occurrence of the text of pattern in the text of
// text, 0 when there is none; a blank pattern is found at position 1.
int FindSubstring(const std::string& text, const std::string& pattern);

// Removes every blank, keeping the other characters in their order.
void RemoveBlanks(std::string& text);
// Removes the leading blanks.
void LeftJustify(std::string& text);
// Moves the text to the end of a field of `length` characters.
void RightJustify(std::string& text, std::size_t length);
// text := its n-th blank-separated word (n <= 1: the first), cut just after
// its first ")"; blank when there are fewer than n words.
void ExtractWord(int n, std::string& text);

// Case: only a-z and A-Z change; every other code, also above 127, stays.
char UpcaseChar(char c);
char LowcaseChar(char c);
void UpcaseKey4(std::string& key);  // the first 4 characters
void LowcaseKey4(std::string& key);
void UpcaseString(std::string& text);
void LowcaseString(std::string& text);

}  // namespace lib
