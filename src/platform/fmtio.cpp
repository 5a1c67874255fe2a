// Statements of the formatted input/output layer: units, records, the format
// walk with its reversion rule, free format, hooks and the stop.
#include "platform/fmtio.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>
#include <new>

#include "platform/fmtio_format.h"
#include "platform/win.h"

namespace platform::fmt {
namespace {

using detail::Node;
using detail::ParsedFormat;

Hooks& hooks() {
    static Hooks h;
    return h;
}

void pump() {
    if (hooks().pump) hooks().pump();
}

std::string_view trimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

// ---------------------------------------------------------------- units

struct Unit {
    enum class Kind { ReadFile, WriteFile, Window };
    Kind kind = Kind::ReadFile;
    int number = 0;
    std::string content;     // a file read: the whole file, loaded at the open
    std::size_t offset = 0;  // start of the next record in content
    static constexpr std::size_t kNoLf = static_cast<std::size_t>(-1);
    std::size_t nextLf = kNoLf;  // the first LF at or after offset (content's size: none), once searched
    std::size_t loneCrsEnd = 0;  // end of the run of lone CRs offset is in, once found
    bool hasCr = false;          // content holds a CR: its lines need the CR rules
    std::FILE* file = nullptr;
    std::unique_ptr<QSaveFile> save;  // Mode::Replace: the new file, put in place at the close
    std::string pending;              // Mode::Replace: records not yet handed to the new file
    bool failed = false;  // a write went wrong; reported again at the close

    // Hands the pending records to the new file; false when that fails.
    bool flushPending() {
        if (pending.empty()) return true;
        const auto size = static_cast<qint64>(pending.size());
        const bool written = save->write(pending.data(), size) == size;
        pending.clear();
        return written;
    }

    ~Unit() {
        if (file) std::fclose(file);
    }
};

std::map<int, std::shared_ptr<Unit>>& units() {
    static std::map<int, std::shared_ptr<Unit>> table;
    return table;
}

std::shared_ptr<Unit> findUnit(int unit) {
    auto it = units().find(unit);
    return it == units().end() ? nullptr : it->second;
}

// The next line of a file read. A line ends in LF, in CRs followed by LF (a
// CR LF file converted to CR LF once more has CR CR LF) or in a lone CR
// (older instrument software writes those), so files of every origin read
// alike; CR LF CR LF is a line and a blank line. The LF is found by memchr
// (a file without CR needs nothing more) and kept for the lines a lone CR
// ends before it, and a run of lone CRs is measured once, so no file is
// searched again for every line.
bool nextFileLine(Unit& u, std::string_view& line) {
    const std::size_t size = u.content.size();
    if (u.offset >= size) return false;
    const char* data = u.content.data();
    if (!u.hasCr) {
        const void* lf = std::memchr(data + u.offset, '\n', size - u.offset);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
        line = std::string_view(data + u.offset, end - u.offset);
        u.offset = std::min(end + 1, size);
        return true;
    }
    if (u.offset < u.loneCrsEnd) {  // each further lone CR of the run ends a blank line
        line = std::string_view();
        ++u.offset;
        return true;
    }
    if (u.nextLf < u.offset || u.nextLf == Unit::kNoLf) {
        const void* lf = std::memchr(data + u.offset, '\n', size - u.offset);
        u.nextLf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    }
    const std::size_t lf = u.nextLf;
    const void* crAt = std::memchr(data + u.offset, '\r', lf - u.offset);
    std::size_t end = lf;
    std::size_t next = lf + 1;
    if (crAt != nullptr) {
        end = static_cast<std::size_t>(static_cast<const char*>(crAt) - data);
        std::size_t run = end;
        while (run < lf && data[run] == '\r') ++run;
        if (run != lf || lf == size) {  // lone CRs
            next = end + 1;
            u.loneCrsEnd = run;
        }
    }
    line = std::string_view(data + u.offset, end - u.offset);
    u.offset = std::min(next, size);
    return true;
}

// A UTF-8 byte-order mark before the first line is no text of it.
std::size_t firstLineStart(const std::string& content) {
    return content.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

// A file read is held whole; one larger than this (or than memory allows) is
// refused as unreadable. Bounded while reading, so pipes and /proc files
// that report no size are covered.
constexpr std::size_t kLargestFileRead = std::size_t{512} << 20;

bool loadFile(const std::string& path, std::string& content) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    std::size_t n;
    bool ok = true;
    try {
        while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            if (content.size() + n > kLargestFileRead) {
                ok = false;
            } else {
                content.append(buf, n);
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (!ok) std::string().swap(content);
    return ok;
}

// A target Replace may put a new file in place of: none yet, or a regular
// file (through a symbolic link too) with a write bit, also for root.
bool replaceableTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0;
}

bool isWindowAccess(const std::string& access) {
    static const char word[] = "WINDOW";
    if (access.size() < 6) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        char c = access[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

// ---------------------------------------------------------------- record ends

// Where the records of an output statement go.
class Sink {
public:
    virtual ~Sink() = default;
    virtual int put(std::string_view record) = 0;  // Ok or Error
    // A statement on this sink failed (a bad format or item as well as a
    // failed put).
    virtual void statementFailed() {}
};

class ConsoleSink : public Sink {
public:
    explicit ConsoleSink(int unit) : unit_(unit) {}
    int put(std::string_view record) override {
        if (hooks().writeConsoleText) {
            std::string text(record);
            text += "\r\n";
            hooks().writeConsoleText(unit_, text);
        }
        return Ok;
    }

private:
    int unit_;
};

constexpr std::size_t kPendingBlock = std::size_t{1} << 16;

class FileSink : public Sink {
public:
    explicit FileSink(std::shared_ptr<Unit> unit) : unit_(std::move(unit)) {}
    int put(std::string_view record) override {
        bool written = true;
        if (unit_->save) {
            // Records go to the new file a block at a time: one device write
            // a record costs more than the formatting. A failed block fails
            // its statement, and the close still refuses a file with any
            // failed write.
            unit_->pending.append(record);
            unit_->pending.append("\r\n");
            if (unit_->pending.size() >= kPendingBlock) written = unit_->flushPending();
        } else {
            std::FILE* f = unit_->file;
            written = std::fwrite(record.data(), 1, record.size(), f) == record.size() &&
                      std::fwrite("\r\n", 1, 2, f) == 2;
        }
        if (!written) {
            unit_->failed = true;
            return Error;
        }
        return Ok;
    }
    // A Replace file is put in place only when every statement on it succeeded.
    void statementFailed() override {
        if (unit_->save) unit_->failed = true;
    }

private:
    std::shared_ptr<Unit> unit_;  // kept alive while a nested statement may close it
};

// A text variable: one record.
class TextSink : public Sink {
public:
    TextSink(std::string& out, int width) : out_(out), width_(width) {}
    int put(std::string_view record) override {
        if (records_++ > 0) return Error;
        bool tooLong = width_ > 0 && static_cast<int>(record.size()) > width_;
        if (tooLong) record = record.substr(0, static_cast<std::size_t>(width_));
        out_.assign(trimRight(record));
        return tooLong ? Error : Ok;
    }

private:
    std::string& out_;
    int width_;
    int records_ = 0;
};

class JoinSink : public Sink {
public:
    explicit JoinSink(std::string& out) : out_(out) {}
    int put(std::string_view record) override {
        if (records_++ > 0) out_ += '\n';
        out_ += record;
        return Ok;
    }

private:
    std::string& out_;
    int records_ = 0;
};

// Where the records of an input statement come from.
class Source {
public:
    virtual ~Source() = default;
    virtual int next(std::string_view& record) = 0;  // Ok, End or Error
};

class ConsoleSource : public Source {
public:
    explicit ConsoleSource(int unit) : unit_(unit) {}
    int next(std::string_view& record) override {
        if (!hooks().readConsoleLine) return End;
        line_ = hooks().readConsoleLine(unit_);
        while (!line_.empty() && (line_.back() == '\n' || line_.back() == '\r')) line_.pop_back();
        record = line_;
        return Ok;
    }

private:
    int unit_;
    std::string line_;
};

class FileSource : public Source {
public:
    explicit FileSource(std::shared_ptr<Unit> unit) : unit_(std::move(unit)) {}
    int next(std::string_view& record) override { return nextFileLine(*unit_, record) ? Ok : End; }

private:
    std::shared_ptr<Unit> unit_;
};

class TextSource : public Source {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    int next(std::string_view& record) override {
        if (used_) return End;
        used_ = true;
        record = text_;
        return Ok;
    }

private:
    std::string_view text_;
    bool used_ = false;
};

// The sink or source of a unit, or nullptr when the unit cannot take the
// statement's direction.
std::unique_ptr<Sink> sinkFor(int unit) {
    if (unit < 0) return std::make_unique<ConsoleSink>(unit);
    auto u = findUnit(unit);
    if (!u) return nullptr;
    if (u->kind == Unit::Kind::Window) return std::make_unique<ConsoleSink>(unit);
    if (u->kind == Unit::Kind::WriteFile) return std::make_unique<FileSink>(u);
    return nullptr;
}

std::unique_ptr<Source> sourceFor(int unit) {
    if (unit < 0) return std::make_unique<ConsoleSource>(unit);
    auto u = findUnit(unit);
    if (!u) return nullptr;
    if (u->kind == Unit::Kind::Window) return std::make_unique<ConsoleSource>(unit);
    if (u->kind == Unit::Kind::ReadFile) return std::make_unique<FileSource>(u);
    return nullptr;
}

// ---------------------------------------------------------------- the format walk

enum class Flow { Continue, Stop, Fail };

// Walks the nodes from `from`, calling the statement for each field; the
// statement ends at the first data field with no item left.
template <class Statement>
Flow walk(const std::vector<Node>& nodes, std::size_t from, Statement& st, bool& usedData) {
    for (std::size_t k = from; k < nodes.size(); ++k) {
        const Node& node = nodes[k];
        for (int r = 0; r < node.repeat; ++r) {
            bool ok = true;
            switch (node.type) {
                case Node::Type::Group: {
                    Flow f = walk(node.children, 0, st, usedData);
                    if (f != Flow::Continue) return f;
                    break;
                }
                case Node::Type::Colon:
                    if (!st.itemsLeft()) return Flow::Stop;
                    break;
                case Node::Type::Literal:
                    ok = st.literal(node.text);
                    break;
                case Node::Type::Skip:
                    ok = st.skip(node.w);
                    break;
                case Node::Type::Slash:
                    ok = st.newRecord();
                    break;
                default:
                    if (!st.itemsLeft()) return Flow::Stop;
                    ok = st.field(node);
                    usedData = true;
                    break;
            }
            if (!ok) return Flow::Fail;
        }
    }
    return Flow::Continue;
}

// Runs a whole statement: when the list outlasts the format, the record ends
// and the format starts again at its last top-level group.
template <class Statement>
void run(const ParsedFormat& format, Statement& st) {
    std::size_t from = 0;
    while (true) {
        bool usedData = false;
        Flow f = walk(format.top, from, st, usedData);
        if (f != Flow::Continue || !st.itemsLeft()) return;
        if (!usedData) {  // a format without a data field for the items left
            st.fail(Error);
            return;
        }
        if (!st.newRecord()) return;
        from = format.reversion;
    }
}

// ---------------------------------------------------------------- output

class Output {
public:
    Output(Sink& sink, std::span<const Out> values) : sink_(sink), values_(values) {}

    bool itemsLeft() const { return next_ < values_.size(); }
    void fail(int status) {
        if (status_ == Ok) status_ = status;
    }
    int status() const { return status_; }

    bool literal(const std::string& text) {
        put(text);
        return true;
    }
    bool skip(int n) {
        pendingBlanks_ += static_cast<std::size_t>(n);
        return true;
    }
    bool newRecord() {
        endRecord();
        return status_ == Ok;
    }
    // Ends the last record of the statement.
    void endRecord() {
        if (sinkFailed_) return;
        int s = sink_.put(record_);
        sinkFailed_ = s != Ok;
        fail(s);
        record_.clear();
        pendingBlanks_ = 0;
    }

    bool field(const Node& node) {
        const Out& v = values_[next_++];
        bool isText = v.kind() == Out::Kind::Chars;
        bool isInt = v.kind() == Out::Kind::Int || v.kind() == Out::Kind::Long;
        bool valid = node.type == Node::Type::Chars ? isText
                     : node.type == Node::Type::Int ? isInt
                                                    : !isText && !isInt;
        if (!valid) {  // a value of the wrong kind: marked, and the statement ends
            put(std::string(static_cast<std::size_t>(node.w > 0 ? node.w : 1), '*'));
            fail(Error);
            return false;
        }
        double real = v.kind() == Out::Kind::Float ? static_cast<double>(v.real32()) : v.real64();
        switch (node.type) {
            case Node::Type::Int:
                put(detail::IntField(v.integer(), node.w, node.d < 0 ? 1 : node.d));
                break;
            case Node::Type::Fixed:
                put(detail::FixedField(real, node.w, node.d));
                break;
            case Node::Type::Exp:
                put(detail::ExpField(real, node.w, node.d, node.e, node.expLetter));
                break;
            default:
                putText(v, node.w);
                break;
        }
        return true;
    }

private:
    Sink& sink_;
    std::span<const Out> values_;
    std::size_t next_ = 0;
    std::string record_;
    std::size_t pendingBlanks_ = 0;  // x: written only when more follows
    int status_ = Ok;
    bool sinkFailed_ = false;

    void put(std::string_view s) {
        record_.append(pendingBlanks_, ' ');
        pendingBlanks_ = 0;
        record_ += s;
    }

    // a: the whole text; aw: right-justified when the text is shorter, its
    // first w characters when longer. A text counts with its blank padding.
    void putText(const Out& v, int w) {
        std::string_view s = v.chars();
        std::size_t len = static_cast<std::size_t>(std::max<int>(v.length(), 0));
        if (s.size() > len) s = s.substr(0, len);
        std::string padded(s);
        padded.append(len - s.size(), ' ');
        if (w < 0 || static_cast<std::size_t>(w) == len) {
            put(padded);
        } else if (static_cast<std::size_t>(w) > len) {
            put(std::string(static_cast<std::size_t>(w) - len, ' ') + padded);
        } else {
            put(std::string_view(padded).substr(0, static_cast<std::size_t>(w)));
        }
    }
};

int writeFormatted(Sink& sink, std::string_view format, std::span<const Out> values) {
    auto parsed = detail::GetFormat(format);
    if (!parsed->ok) return Error;
    Output out(sink, values);
    run(*parsed, out);
    out.endRecord();  // after an error too: what was made stays visible in the log
    return out.status();
}

// Free-format output: one blank at the start, numbers in fixed columns.
int writeFree(Sink& sink, std::span<const Out> values) {
    std::string record = " ";
    bool afterNumber = false;
    for (const Out& v : values) {
        std::string text;
        std::size_t width = 0;
        switch (v.kind()) {
            case Out::Kind::Int:
                text = std::to_string(v.integer());
                width = 12;
                break;
            case Out::Kind::Long:
                text = std::to_string(v.integer());
                width = 21;
                break;
            case Out::Kind::Float:
                text = detail::FreeReal(v.real32(), 9);
                width = 16;
                break;
            case Out::Kind::Double:
                text = detail::FreeReal(v.real64(), 17);
                width = 25;
                break;
            case Out::Kind::Chars: {
                std::string_view s = v.chars();
                std::size_t len = static_cast<std::size_t>(std::max<int>(v.length(), 0));
                if (s.size() > len) s = s.substr(0, len);
                if (afterNumber) record += ' ';
                record += s;
                record.append(len - s.size(), ' ');
                afterNumber = false;
                continue;
            }
        }
        if (text.size() < width) record.append(width - text.size(), ' ');
        record += text;
        afterNumber = true;
    }
    return sink.put(record);
}

// ---------------------------------------------------------------- input

// Stores one value into its place.
int storeInteger(const In& place, std::string_view field) {
    long long v = 0;
    if (place.kind() == In::Kind::Int) {
        if (detail::ParseIntField(field, v, INT32_MIN, INT32_MAX) != Ok) return Error;
        *static_cast<int*>(place.place()) = static_cast<int>(v);
    } else {
        if (detail::ParseIntField(field, v, INT64_MIN, INT64_MAX) != Ok) return Error;
        *static_cast<long long*>(place.place()) = v;
    }
    return Ok;
}

int storeReal(const In& place, std::string_view field, int d) {
    float f = 0;
    double v = 0;
    bool toFloat = place.kind() == In::Kind::Float;
    if (detail::ParseRealField(field, d, toFloat, f, v) != Ok) return Error;
    if (toFloat)
        *static_cast<float*>(place.place()) = f;
    else
        *static_cast<double*>(place.place()) = v;
    return Ok;
}

// A text place: the characters cut or padded to its width, trailing blanks dropped.
void storeText(const In& place, std::string_view chars) {
    auto& s = *static_cast<std::string*>(place.place());
    if (place.width() > 0 && chars.size() > static_cast<std::size_t>(place.width())) {
        chars = chars.substr(0, static_cast<std::size_t>(place.width()));
    }
    s.assign(trimRight(chars));
}

bool isIntPlace(const In& p) {
    return p.kind() == In::Kind::Int || p.kind() == In::Kind::Long;
}
bool isRealPlace(const In& p) {
    return p.kind() == In::Kind::Float || p.kind() == In::Kind::Double;
}

class Input {
public:
    Input(Source& source, std::span<const In> places) : source_(source), places_(places) {}

    // Every statement starts with a record of its own.
    bool start() { return newRecord(); }

    bool itemsLeft() const { return next_ < places_.size(); }
    void fail(int status) {
        if (status_ == Ok) status_ = status;
    }
    int status() const { return status_; }

    bool literal(const std::string& text) { return skip(static_cast<int>(text.size())); }
    bool skip(int n) {
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool newRecord() {
        int s = source_.next(record_);
        pos_ = 0;
        fail(s);
        return s == Ok;
    }

    bool field(const Node& node) {
        const In& place = places_[next_++];
        if (node.type == Node::Type::Chars) {
            if (place.kind() != In::Kind::Chars) return failed();
            readText(place, node.w);
            return true;
        }
        if (place.kind() == In::Kind::Chars) return failed();
        std::string_view f = numericField(node.w);
        int s = Error;
        if (node.type == Node::Type::Int) {
            if (isIntPlace(place)) s = storeInteger(place, f);
        } else if (isRealPlace(place)) {
            s = storeReal(place, f, node.d);
        }
        if (s != Ok) return failed();
        return true;
    }

private:
    Source& source_;
    std::span<const In> places_;
    std::size_t next_ = 0;
    std::string_view record_;
    std::size_t pos_ = 0;
    int status_ = Ok;

    bool failed() {
        fail(Error);
        return false;
    }

    // w characters from the position (blanks past the record's end), ended
    // early by a comma, which is passed over.
    std::string_view numericField(int w) {
        std::string_view rest = pos_ < record_.size() ? record_.substr(pos_) : std::string_view();
        std::size_t n = std::min(rest.size(), static_cast<std::size_t>(w));
        std::size_t comma = rest.substr(0, n).find(',');
        if (comma != std::string_view::npos) {
            pos_ += comma + 1;
            return rest.substr(0, comma);
        }
        pos_ += static_cast<std::size_t>(w);
        return rest.substr(0, n);
    }

    // aw into a place of length len: the rightmost len characters when w is
    // longer, else w characters padded. a alone reads len characters (the
    // rest of the record for a place without a width).
    void readText(const In& place, int w) {
        std::string_view rest = pos_ < record_.size() ? record_.substr(pos_) : std::string_view();
        std::size_t len = static_cast<std::size_t>(place.width());
        std::size_t take = w > 0 ? static_cast<std::size_t>(w) : (len > 0 ? len : rest.size());
        std::string_view chars = rest.substr(0, std::min(take, rest.size()));
        pos_ += take;
        if (len > 0 && take > len) {
            // The field's last len characters, the missing ones being blanks.
            std::size_t skipped = take - len;
            chars = skipped < chars.size() ? chars.substr(skipped) : std::string_view();
        }
        storeText(place, chars);
    }
};

int readFormatted(Source& source, std::string_view format, std::span<const In> places) {
    auto parsed = detail::GetFormat(format);
    if (!parsed->ok) return Error;
    Input in(source, places);
    if (in.start()) run(*parsed, in);
    return in.status();
}

// One token of a free-format record: from `pos`, ended by a blank, a comma,
// a slash or the record's end; a quoted text up to its closing quote.
std::string token(std::string_view rec, std::size_t& pos) {
    std::string t;
    char quote = rec[pos];
    if (quote == '\'' || quote == '"') {
        ++pos;
        while (pos < rec.size()) {
            char c = rec[pos++];
            if (c == quote) {
                if (pos < rec.size() && rec[pos] == quote) {
                    t += quote;
                    ++pos;
                    continue;
                }
                break;
            }
            t += c;
        }
        return t;
    }
    while (pos < rec.size() && rec[pos] != ' ' && rec[pos] != '\t' && rec[pos] != ',' && rec[pos] != '/') {
        t += rec[pos++];
    }
    return t;
}

int storeFree(const In& place, std::string_view value) {
    switch (place.kind()) {
        case In::Kind::Chars:
            storeText(place, value);
            return Ok;
        case In::Kind::Int:
        case In::Kind::Long:
            return storeInteger(place, value);
        default:
            return storeReal(place, value, 0);
    }
}

// Free-format input: "r*value" gives r items the value, "r*" leaves r items
// as they are, as do two commas with nothing between.
int readFree(Source& source, std::span<const In> places) {
    std::string_view rec;
    int s = source.next(rec);
    if (s != Ok) return s;
    std::size_t pos = 0, k = 0;
    auto isBlank = [&](std::size_t p) { return rec[p] == ' ' || rec[p] == '\t'; };
    while (k < places.size()) {
        while (pos < rec.size() && isBlank(pos)) ++pos;
        if (pos >= rec.size()) {
            s = source.next(rec);
            if (s != Ok) return s;
            pos = 0;
            continue;
        }
        char c = rec[pos];
        if (c == '/') return Ok;
        if (c == ',') {  // an empty value: the item keeps what it holds
            ++pos;
            ++k;
            continue;
        }
        bool quoted = c == '\'' || c == '"';
        std::string t = token(rec, pos);
        std::size_t repeat = 1;
        std::size_t star = quoted ? std::string::npos : t.find('*');
        if (star != std::string::npos && star > 0 && t.find_first_not_of("0123456789") == star) {
            repeat = std::stoul(t.substr(0, star));
            t = t.substr(star + 1);
            if (repeat == 0) return Error;
        } else {
            star = std::string::npos;
        }
        bool null = star != std::string::npos && t.empty();
        for (std::size_t r = 0; r < repeat && k < places.size(); ++r, ++k) {
            if (!null && storeFree(places[k], t) != Ok) return Error;
        }
        while (pos < rec.size() && isBlank(pos)) ++pos;
        if (pos < rec.size() && rec[pos] == ',') ++pos;  // the separator after a value
    }
    return Ok;
}

}  // namespace

// ---------------------------------------------------------------- units

int Open(int unit, const std::string& path, Mode mode, const std::string& access) {
    pump();
    if (unit < 0) return Error;
    units().erase(unit);
    auto u = std::make_shared<Unit>();
    u->number = unit;
    if (isWindowAccess(access)) {
        if (hooks().openConsoleWindow && hooks().openConsoleWindow(unit, path, access) != 0) return Error;
        u->kind = Unit::Kind::Window;
    } else if (mode == Mode::Read) {
        u->kind = Unit::Kind::ReadFile;
        if (!loadFile(path, u->content)) return Error;
        u->offset = firstLineStart(u->content);
        u->hasCr = u->content.find('\r') != std::string::npos;
    } else if (mode == Mode::Replace) {
        u->kind = Unit::Kind::WriteFile;
        if (!replaceableTarget(path)) return Error;
        u->save = std::make_unique<QSaveFile>(QFile::decodeName(QByteArray::fromStdString(path)));
        if (!u->save->open(QIODevice::WriteOnly)) return Error;
    } else {
        u->kind = Unit::Kind::WriteFile;
        if (mode == Mode::Append) {
            std::FILE* probe = std::fopen(path.c_str(), "rb");
            if (!probe) return Error;
            std::fclose(probe);
        }
        u->file = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
        if (!u->file) return Error;
    }
    units()[unit] = std::move(u);
    return Ok;
}

int Close(int unit) {
    pump();
    if (unit < 0) return Ok;
    auto u = findUnit(unit);
    if (!u) return Error;
    units().erase(unit);
    int status = u->failed ? Error : Ok;
    if (u->kind == Unit::Kind::Window) {
        if (hooks().closeConsole) hooks().closeConsole(unit);
    } else if (u->save) {
        // Qt 6.4's commit renames the file in place even when flushing its
        // last buffer fails (a full disk): flush and check first.
        const bool whole = status == Ok && u->flushPending() && u->save->flush() &&
                           u->save->error() == QFileDevice::NoError;
        if (!whole) {
            u->save->cancelWriting();
            u->save->commit();  // a cancelled save only cleans up
            status = Error;
        } else if (!u->save->commit()) {
            status = Error;
        }
    } else if (u->file) {
        if (std::fclose(u->file) != 0) status = Error;
        u->file = nullptr;
    }
    return status;
}

void Abandon(int unit) {
    auto u = findUnit(unit);
    if (!u) return;
    if (u->save) u->save->cancelWriting();
    Close(unit);
}

bool IsOpen(int unit) {
    return unit < 0 || findUnit(unit) != nullptr;
}

void CloseAll() {
    while (!units().empty()) {
        auto u = units().begin()->second;
        units().erase(units().begin());
        if (u->kind == Unit::Kind::Window && hooks().closeConsole) hooks().closeConsole(u->number);
    }
}

// ---------------------------------------------------------------- statements

// A statement on a unit: the pump first, then the unit's sink or source, or
// Error when the unit is not open for that direction.
template <class Body>
int onSink(int unit, Body body) {
    pump();
    // A file's sink lives on the stack, as a file's source does.
    if (unit >= 0) {
        auto u = findUnit(unit);
        if (u && u->kind == Unit::Kind::WriteFile) {
            FileSink sink(std::move(u));
            const int status = body(sink);
            if (status == Error) sink.statementFailed();
            return status;
        }
    }
    auto sink = sinkFor(unit);
    if (!sink) return Error;
    const int status = body(*sink);
    if (status == Error) sink->statementFailed();
    return status;
}

// The source lives on the stack: a file of many records is read one
// statement a record.
template <class Body>
int onSource(int unit, Body body) {
    pump();
    if (unit >= 0) {
        auto u = findUnit(unit);
        if (u && u->kind == Unit::Kind::ReadFile) {
            FileSource source(std::move(u));
            return body(source);
        }
    }
    auto source = sourceFor(unit);
    return source ? body(*source) : Error;
}

int Write(int unit, std::string_view format, std::initializer_list<Out> values) {
    return Write(unit, format, std::span<const Out>(values.begin(), values.size()));
}

int Write(int unit, std::string_view format, std::span<const Out> values) {
    return onSink(unit, [&](Sink& sink) { return writeFormatted(sink, format, values); });
}

int WriteFree(int unit, std::initializer_list<Out> values) {
    return WriteFree(unit, std::span<const Out>(values.begin(), values.size()));
}

int WriteFree(int unit, std::span<const Out> values) {
    return onSink(unit, [&](Sink& sink) { return writeFree(sink, values); });
}

int WriteLine(int unit, std::string_view text) {
    return onSink(unit, [&](Sink& sink) { return sink.put(text); });
}

int Read(int unit, std::string_view format, std::initializer_list<In> places) {
    return Read(unit, format, std::span<const In>(places.begin(), places.size()));
}

int Read(int unit, std::string_view format, std::span<const In> places) {
    return onSource(unit, [&](Source& source) { return readFormatted(source, format, places); });
}

int ReadFree(int unit, std::initializer_list<In> places) {
    return ReadFree(unit, std::span<const In>(places.begin(), places.size()));
}

int ReadFree(int unit, std::span<const In> places) {
    return onSource(unit, [&](Source& source) { return readFree(source, places); });
}

int ReadLine(int unit, std::string& line, int width) {
    return onSource(unit, [&](Source& source) {
        std::string_view rec;
        int s = source.next(rec);
        if (s != Ok) return s;
        if (width > 0 && rec.size() > static_cast<std::size_t>(width))
            rec = rec.substr(0, static_cast<std::size_t>(width));
        line.assign(trimRight(rec));
        return static_cast<int>(Ok);
    });
}

// ---------------------------------------------------------------- text variables

int ReadText(std::string_view text, std::string_view format, std::initializer_list<In> places) {
    return ReadText(text, format, std::span<const In>(places.begin(), places.size()));
}

int ReadText(std::string_view text, std::string_view format, std::span<const In> places) {
    pump();
    TextSource source(text);
    return readFormatted(source, format, places);
}

int ReadTextFree(std::string_view text, std::initializer_list<In> places) {
    return ReadTextFree(text, std::span<const In>(places.begin(), places.size()));
}

int ReadTextFree(std::string_view text, std::span<const In> places) {
    pump();
    TextSource source(text);
    return readFree(source, places);
}

int WriteText(std::string& out, int width, std::string_view format, std::initializer_list<Out> values) {
    return WriteText(out, width, format, std::span<const Out>(values.begin(), values.size()));
}

int WriteText(std::string& out, int width, std::string_view format, std::span<const Out> values) {
    pump();
    TextSink sink(out, width);
    return writeFormatted(sink, format, values);
}

std::string Format(std::string_view format, std::initializer_list<Out> values) {
    return Format(format, std::span<const Out>(values.begin(), values.size()));
}

std::string Format(std::string_view format, std::span<const Out> values) {
    pump();
    std::string out;
    JoinSink sink(out);
    writeFormatted(sink, format, values);
    return out;
}

// ---------------------------------------------------------------- hooks, start, stop

void SetHooks(const Hooks& h) {
    hooks() = h;
}
const Hooks& GetHooks() {
    return hooks();
}

void StartProgram(void (*mainProgram)()) {
    CloseAll();
    mainProgram();
    Stop();
}

void Stop(std::string_view text) {
    if (!text.empty()) ConsoleSink(StdErr).put(text);
    CloseAll();
    // The first call runs the interactive part of the run; the second returns at once.
    if (hooks().runMessageLoop) {
        auto loop = hooks().runMessageLoop;
        loop();
        loop();
    }
    platform::ExitProcess(0);
}

}  // namespace platform::fmt
