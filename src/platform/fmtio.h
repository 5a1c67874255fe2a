// The formatted input/output layer: records of files, console units and text
// variables, read and written by the program's format notation.
//
// Format notation (a format is given with or without its outer parentheses):
//   iw  iw.m        integer, right-justified in w columns (at least m digits)
//   fw.d            real with d decimals in w columns
//   ew.d            real in exponent form, 0.ddddE+xx (on input like f; E, D,
//                   e, d or a bare sign introduce the exponent)
//   a   aw          text: a alone the whole text, aw w characters
//   nx              n blanks on output, n columns skipped on input
//   '...' "..."     text written unchanged (a doubled quote stands for one);
//                   on input its columns are skipped
//   /               ends the record, the next field starts a new one
//   n(...)  nf9.4   repeat counts on fields and parenthesised groups
//   :               ends the statement here when no item is left
// A statement works through the format until its list is used up: it stops at
// the first data field with no item left (texts, x and slashes before it are
// still done). When the list outlasts the format, the record ends and the
// format starts again at the last top-level group (with its repeat count) or,
// without one, at its beginning: the Fortran reversion rule.
//
// Output: numbers right-justified; a number too wide for its field fills the
// field with "*". Not-a-number is written "NaN", an infinity "Infinity" with
// its sign, or "Inf" where the field is too narrow for the word. The f field writes the zero in front of the decimal point
// when the field has room and drops it only when the field is too narrow:
// "(f6.4)" of 0.5 is "0.5000", "(f5.4)" ".5000". Reals are rounded correctly
// from their exact binary value. Blanks skipped by x at the end of a record are
// not written.
//
// A file read is loaded whole; one past 512 MB, or beyond the memory at
// hand, does not open (Error).
//
// Input: a record shorter than the format is padded with blanks. In a numeric
// field blanks are ignored, an all-blank field reads 0, and a comma ends the
// field before its width (the next field starts after the comma). f with d > 0
// gives a number without a decimal point d implied decimals; f w.0 reads the
// number as it stands. An integer field accepts a sign and digits only and
// must fit in 32 bits (64 for a long long). Anything else is a read error
// (status Error), distinct from the end of the data (status End).
//
// Records: input lines end at LF, a CR before it dropped; records written to a
// file end with CR LF. A record written to a console unit goes to the write
// hook followed by CR LF, one call per record; a console read takes its line
// from the read hook. Every statement (read, write, open, close, and the
// internal reads and writes of text variables) calls the pump hook first.
//
// Units: numbers 0 and up are file units, opened by Open. Every negative unit
// is a console unit (Console, StdOut, StdErr, ...), always open, reaching the
// "Input/Output" window through the hooks. A file unit opened with an access
// text beginning "WINDOW" is a console unit of its own window (open hook).
//
// Free format (list-directed): on input values are separated by blanks or
// commas (two commas with nothing between leave that item unchanged), a slash
// ends the statement leaving the rest unchanged, and a statement reads further
// records while items remain. A text item takes one word, or a quoted text. On
// output a record starts with one blank; an int is right-justified in 12
// columns, a long long in 21; a float is written with 9 significant digits and
// a double with 17, right-justified in 16 and 25 columns: in fixed notation
// when 0.1 <= |x| < 10^digits, else as d.dddE+xx; a text is written as it is
// (after one blank when it follows a number). So WriteFree(Console, {"error
// code = ", 5}) writes " error code =            5".
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace platform::fmt {

enum Status : int { Ok = 0, End = -1, Error = 1 };

// Console units: every negative number is shown in the "Input/Output" window.
constexpr int Console = -1;  // the default console
constexpr int StdOut = -2;
constexpr int StdErr = -3;  // the text of a stop goes here

// A fixed-length text variable: `text` (held without trailing blanks) counts
// as `length` characters, blank-padded. "(a)" writes all `length` characters,
// "(a10)" of a longer one its first 10.
struct Text {
    std::string_view text;
    int length = 0;
};
inline Text Padded(std::string_view text, int length) {
    return Text{text, length};
}

// One value to write.
class Out {
public:
    enum class Kind { Int, Long, Float, Double, Chars };
    Out(int v) : kind_(Kind::Int), i_(v) {}
    Out(long v) : kind_(Kind::Long), i_(v) {}
    Out(long long v) : kind_(Kind::Long), i_(v) {}
    Out(float v) : kind_(Kind::Float), f_(v) {}
    Out(double v) : kind_(Kind::Double), d_(v) {}
    Out(const char* s) : kind_(Kind::Chars), s_(s), len_(static_cast<int>(s_.size())) {}
    Out(std::string_view s) : kind_(Kind::Chars), s_(s), len_(static_cast<int>(s.size())) {}
    Out(const std::string& s) : kind_(Kind::Chars), s_(s), len_(static_cast<int>(s.size())) {}
    Out(Text t) : kind_(Kind::Chars), s_(t.text), len_(t.length) {}

    Kind kind() const { return kind_; }
    long long integer() const { return i_; }
    float real32() const { return f_; }
    double real64() const { return d_; }
    std::string_view chars() const { return s_; }
    int length() const { return len_; }  // of a text: its length, blank padding included

private:
    Kind kind_;
    long long i_ = 0;
    float f_ = 0;
    double d_ = 0;
    std::string_view s_;
    int len_ = 0;
};

// One place to read into. A text place has a width (the length of the fixed
// field; 0 for no limit); what is read is cut or padded to it and stored
// without trailing blanks.
class In {
public:
    enum class Kind { Int, Long, Float, Double, Chars };
    In(int& v) : kind_(Kind::Int), p_(&v) {}
    In(long long& v) : kind_(Kind::Long), p_(&v) {}
    In(float& v) : kind_(Kind::Float), p_(&v) {}
    In(double& v) : kind_(Kind::Double), p_(&v) {}
    In(std::string& s, int width = 0) : kind_(Kind::Chars), p_(&s), width_(width) {}

    Kind kind() const { return kind_; }
    int width() const { return width_; }
    void* place() const { return p_; }

private:
    Kind kind_;
    void* p_;
    int width_ = 0;
};

// ---------------------------------------------------------------- units
enum class Mode {
    Read,    // an existing file, from its start
    Write,   // created, or replaced from its start
    Append,  // an existing file, written at its end
    // A new file put in place of the old one only at a successful Close:
    // written under a unique name in the same folder, flushed to disk and
    // renamed over the target, so a failure leaves the old file whole. The
    // target must be absent or a regular file with a write bit (a link is
    // followed; its permissions are kept). Any statement on the unit that
    // fails (a write error, a bad format or item) makes the Close fail and
    // keeps the old file.
    Replace,
};

// Opens a file on `unit` (0 or above); a unit already open is closed first.
// An access text beginning "WINDOW" (such as "WINDOW,640,480") makes the unit
// a console unit of its own window through the open hook instead. Returns Ok,
// or Error (the file does not exist or cannot be created, a negative unit).
int Open(int unit, const std::string& path, Mode mode, const std::string& access = {});
// Closes a file unit (Ok; Error when it was not open, or a write or the
// replacement failed). A console unit calls the close hook. Closing a
// negative unit does nothing.
int Close(int unit);
// Closes a Replace unit without putting its file in place (any unit: Close).
void Abandon(int unit);
bool IsOpen(int unit);
void CloseAll();  // every file unit; at a stop and in tests

// ---------------------------------------------------------------- statements
// Each returns Ok, End (no record left to read) or Error (a read error, a
// unit that is not open for that direction, a bad format, a value whose kind
// does not match its field).
int Write(int unit, std::string_view format, std::initializer_list<Out> values);
int Write(int unit, std::string_view format, std::span<const Out> values);
int WriteFree(int unit, std::initializer_list<Out> values);
int WriteFree(int unit, std::span<const Out> values);
int WriteLine(int unit, std::string_view text);  // "(a)": the text as one record

int Read(int unit, std::string_view format, std::initializer_list<In> places);
int Read(int unit, std::string_view format, std::span<const In> places);
int ReadFree(int unit, std::initializer_list<In> places);
int ReadFree(int unit, std::span<const In> places);
// One whole record, the CR before its LF dropped. width > 0 cuts it there, as
// "(a)" into a text of that width; trailing blanks are never kept.
int ReadLine(int unit, std::string& line, int width = 0);

// ---------------------------------------------------------------- text variables
// Internal files: a text variable is one record. Reading past it gives End.
int ReadText(std::string_view text, std::string_view format, std::initializer_list<In> places);
int ReadText(std::string_view text, std::string_view format, std::span<const In> places);
int ReadTextFree(std::string_view text, std::initializer_list<In> places);
int ReadTextFree(std::string_view text, std::span<const In> places);
// Writes one record into `out` (without trailing blanks). width > 0 is the
// variable's length: a longer record, or a second one, is an Error (out then
// holds what fitted).
int WriteText(std::string& out, int width, std::string_view format, std::initializer_list<Out> values);
int WriteText(std::string& out, int width, std::string_view format, std::span<const Out> values);
// The records a format makes, joined by "\n", exactly as written (leading and
// trailing blanks included). A convenience for texts built in code; a bad
// format gives what was made up to the fault.
std::string Format(std::string_view format, std::initializer_list<Out> values);
std::string Format(std::string_view format, std::span<const Out> values);

// ---------------------------------------------------------------- hooks
// Registered by the window environment at start-up. An empty hook is skipped
// (a console record is then dropped, a console read gives End).
struct Hooks {
    // Slot 1: the line typed on the unit's window, followed by CR LF.
    std::function<std::string(int unit)> readConsoleLine{};
    // Slot 2: one record (or the text of a stop) with its CR LF.
    std::function<void(int unit, std::string_view text)> writeConsoleText{};
    // Slot 3: the exit hook, called twice at a stop.
    std::function<void()> runMessageLoop{};
    // Slot 4: at the start of every statement.
    std::function<void()> pump{};
    // Slot 5: a unit opened with an access text "WINDOW..."; 0 for success.
    std::function<int(int unit, const std::string& name, const std::string& access)> openConsoleWindow{};
    // Slot 6: such a unit closed.
    std::function<int(int unit)> closeConsole{};
};
void SetHooks(const Hooks& hooks);
const Hooks& GetHooks();

// Makes the layer ready (no file unit open) and calls the main program; when
// it returns, that is a stop without text.
[[noreturn]] void StartProgram(void (*mainProgram)());
// The end of the program: writes `text`, if any, to the console (StdErr),
// closes the units, calls the exit hook twice (the first call runs the
// interactive part of the run, the second returns at once) and ends the
// process with exit code 0.
[[noreturn]] void Stop(std::string_view text = {});

}  // namespace platform::fmt
