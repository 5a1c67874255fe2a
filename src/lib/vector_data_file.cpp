/*
 * Reads and writes scans as formatted text, with intensities in a table indexed from 1. The
 * routines share one unit number, so a file must be closed on every way out before the next call
 * opens its own. In most layouts the angle range and step come first and fix how many values
 * follow; the two-column reader instead counts the lines it gets and derives the range from them.
 * Failures go through one helper that reports, closes and gives the 0 to return.
 */
#include "lib/vector_data_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/convert.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace lib {

namespace fmt = platform::fmt;

namespace {

constexpr int kVectorUnit = 42;
constexpr int kLineWidth = 256;  // lines of the scan files are read as 256 characters

std::string trimmedName(const std::string& fileName) { return fitField(fileName, kVectorFileNameLength); }

// The console line of a failure, the file closed when it was open; 0 for the
// caller to return.
std::int32_t fail(const char* message, const std::string& name, bool opened = true) {
    fmt::Write(fmt::Console, "(a,a)", {message, name});
    // A failed open passes false here, since there is then no file to close.
    if (opened) fmt::Close(kVectorUnit);
    return 0;
}

// Reads n values into IVECT(1..n) with one statement of `format`.
int readValues(ScanVector& IVECT, std::int32_t n, const char* format) {
    // All places go into one statement because, by Fortran rules, each read starts on a new line;
    // a read per value would take just the first number of every line. n must not exceed
    // kVectorPoints, which VectorPointCount ensures.
    std::vector<fmt::In> places;
    places.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 1; i <= n; ++i) places.emplace_back(IVECT(i));
    return fmt::Read(kVectorUnit, format, std::span<const fmt::In>(places));
}

// Searching backwards from position 0 can match only at the start, so the rest of the line is not
// scanned.
bool startsWith(const std::string& line, const char* word) { return line.rfind(word, 0) == 0; }

}  // namespace

std::int32_t VectorPointCount(float first, float step, float last) {
    if (step == 0.0f) return 0;
    const float steps = (last - first) / step;
    // Only the upper side is limited. First 10, step 0.5, last 20 gives 20; first 5, step 1, last
    // 2 gives -3, which is passed on, so callers test for n > 0 before using it as a size.
    return std::min(SaturatingInt(steps), static_cast<std::int32_t>(kVectorPoints));
}

std::int32_t ReadIntegerVectorFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                                   float& last) {
    const std::string name = trimmedName(fileName);
    if (fmt::Open(kVectorUnit, name, fmt::Mode::Read) != fmt::Ok) return fail(" error opening ", name, false);
    // These are the caller's variables, so they keep what was read here even when the values after
    // them fail.
    if (fmt::Read(kVectorUnit, "(3f8.0)", {first, step, last}) != fmt::Ok) return fail(" error 1 reading ", name);
    const std::int32_t n = VectorPointCount(first, step, last);
    if (n > 0 && readValues(IVECT, n, "(10f8.0)") != fmt::Ok) return fail(" error 2 reading ", name);
    fmt::Close(kVectorUnit);
    return n;
}

std::int32_t WriteIntegerVectorFile(const std::string& fileName, const ScanVector& IVECT, float first, float step,
                                    float last) {
    const std::string name = trimmedName(fileName);
    if (fmt::Open(kVectorUnit, name, fmt::Mode::Write) != fmt::Ok) return fail(" error opening ", name, false);
    std::string header = fmt::Format("(f10.4,',',f10.4,',',f10.4,',')", {first, step, last});
    // The commas keep the numbers apart once the padding is gone: 10, 0.02 and 90 become
    // "10.0000,0.0200,90.0000,".
    RemoveBlanks(header);
    if (fmt::WriteLine(kVectorUnit, header) != fmt::Ok) return fail(" error 1 writing ", name);
    // The header is already written at this point, so a count of 0 or below leaves a file with
    // that line alone.
    const std::int32_t n = VectorPointCount(first, step, last);
    if (n > 0) {
        std::vector<fmt::Out> values;
        values.reserve(static_cast<std::size_t>(n));
        // Rounding loses the fractions for good: 12.6 is stored as 13.
        for (std::int32_t i = 1; i <= n; ++i) values.emplace_back(SaturatingNint(IVECT(i)));
        if (fmt::Write(kVectorUnit, "(10i8)", std::span<const fmt::Out>(values)) != fmt::Ok)
            return fail(" error 2 writing ", name);
    }
    fmt::Close(kVectorUnit);
    return n;
}

std::int32_t ReadEndcTerminatedFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                                    float& last) {
    const std::string name = trimmedName(fileName);
    if (fmt::Open(kVectorUnit, name, fmt::Mode::Read) != fmt::Ok) return fail(" error opening ", name, false);
    std::string line;
    for (int i = 1; i <= 9; ++i)
        if (fmt::ReadLine(kVectorUnit, line, kLineWidth) != fmt::Ok) return fail(" error 1.1 reading ", name);
    do {
        if (fmt::ReadLine(kVectorUnit, line, kLineWidth) != fmt::Ok) return fail(" error 1.2 reading ", name);
    } while (line.find("<endc>") == std::string::npos);
    // This layout gives last before step, unlike the header of the integer vector file, so the
    // order of these three reads matters.
    if (fmt::Read(kVectorUnit, "(f10.0)", {first}) != fmt::Ok) return fail(" error 2 reading ", name);
    if (fmt::Read(kVectorUnit, "(f10.0)", {last}) != fmt::Ok) return fail(" error 3 reading ", name);
    if (fmt::Read(kVectorUnit, "(f10.0)", {step}) != fmt::Ok) return fail(" error 4 reading ", name);
    for (int i = 1; i <= 3; ++i)
        if (fmt::ReadLine(kVectorUnit, line, kLineWidth) != fmt::Ok) return fail(" error 5 reading ", name);
    const std::int32_t n = VectorPointCount(first, step, last);
    // One read per value matches the one number per line and lets the message name the failing
    // point. Values before that point are already in IVECT, though 0 is returned.
    for (std::int32_t i = 1; i <= n; ++i) {
        int count = 0;
        if (fmt::Read(kVectorUnit, "(i8)", {count}) != fmt::Ok) {
            fmt::Write(fmt::Console, "(a,i6,' ',a)", {" error reading step: ", i, name});
            fmt::Close(kVectorUnit);
            return 0;
        }
        IVECT(i) = static_cast<float>(count);
    }
    fmt::Close(kVectorUnit);
    return n;
}

std::int32_t ReadRawScanFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                             float& last) {
    const std::string name = trimmedName(fileName);
    if (fmt::Open(kVectorUnit, name, fmt::Mode::Read) != fmt::Ok) return fail(" error opening ", name, false);
    // The point count needs both angle lines before the data: without them it
    // would come from values the file never gave.
    bool haveRange = false, haveStep = false;
    std::string line;
    // The range and step lines may come in either order, and unknown lines are passed over. A file
    // that ends before "rawscan" leaves through the read failure, so the loop always has an end.
    for (;;) {
        if (fmt::ReadLine(kVectorUnit, line, kLineWidth) != fmt::Ok) return fail(" error 1 reading ", name);
        if (startsWith(line, "dataanglerange")) {
            // The 14-letter keyword and one more character fill the 15 skipped columns, so the
            // first number starts in column 16.
            if (fmt::ReadText(line, "(15x,2f10.0)", {first, last}) != fmt::Ok)
                return fail(" error interpreting ", name);
            haveRange = true;
        } else if (startsWith(line, "scanstepsize")) {
            // The format offers two number fields, but only the first is taken, as one variable is
            // given.
            if (fmt::ReadText(line, "(15x,2f10.0)", {step}) != fmt::Ok) return fail(" error interpreting ", name);
            haveStep = true;
        } else if (startsWith(line, "rawscan")) {
            break;
        }
    }
    if (!haveRange || !haveStep) return fail(" error interpreting ", name);
    const std::int32_t n = VectorPointCount(first, step, last);
    if (n > 0 && readValues(IVECT, n, "(8f9.0)") != fmt::Ok) return fail(" error reading steps ", name);
    fmt::Close(kVectorUnit);
    return n;
}

std::int32_t ReadTwoColumnVectorFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                                     float& last) {
    const std::string name = trimmedName(fileName);
    if (fmt::Open(kVectorUnit, name, fmt::Mode::Read) != fmt::Ok) return fail(" error opening ", name, false);
    ScanVector AVECT;  // the angles
    std::int32_t n = 0;
    // Testing the count before reading keeps n inside both tables; lines beyond kVectorPoints are
    // left unread. A failed read is the normal end here, not an error, so no message is written.
    while (n < kVectorPoints) {
        float angle = 0.0f, intensity = 0.0f;
        if (fmt::Read(kVectorUnit, "(2f10.0)", {angle, intensity}) != fmt::Ok) break;
        ++n;
        AVECT(n) = angle;
        IVECT(n) = intensity;
    }
    fmt::Close(kVectorUnit);
    // Without a single readable line, the caller's first, step and last stay as they were.
    if (n >= 1) {
        first = AVECT(1);
        last = AVECT(n);
        // The step is the mean over n - 1 gaps: 10, 10.5 and 11 give 0.5. VectorPointCount would
        // make 2 of these values, not the 3 points read, because it counts steps.
        step = n == 1 ? 0.0f : (last - first) / static_cast<float>(n - 1);
    }
    return n;
}

std::int32_t WriteRealIntegerPairs(const std::string& fileName, const ScanVector& ANG, const ScanVector& XNT,
                                   std::int32_t& n) {
    if (n <= 0) return 0;
    // The cut happens before the file is opened, so the caller's n is changed even when opening
    // fails.
    if (n > kVectorPoints) n = kVectorPoints;
    const std::string name = trimmedName(fileName);
    if (fmt::Open(kVectorUnit, name, fmt::Mode::Write) != fmt::Ok) return fail(" error opening ", name, false);
    // A failure part-way returns 0, but the lines written until then are not taken back.
    for (std::int32_t i = 1; i <= n; ++i)
        if (fmt::Write(kVectorUnit, "(f10.4,i8)", {ANG(i), SaturatingNint(XNT(i))}) != fmt::Ok)
            return fail(" error 2 writing ", name);
    fmt::Close(kVectorUnit);
    return n;
}

}  // namespace lib
