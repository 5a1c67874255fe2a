/*
 * Reads one pattern file into a PATTERN column and settles its grid, leaving the format's own
 * steps to overridable methods. read guards readSlot against lack of memory; readSlot opens the
 * file, runs readHeader and readData, drops the tail, checks the grid and only then stores CMIN,
 * CDIF, CMAX and CWAV. Points come in through storePoint, or as a bare count through
 * setPointCount. angles_, textPoints_ and lines_ run parallel to the column, so whatever reorders
 * one must reorder all of them. The grid comes from the stored angles, or from gridStartAndStep
 * alone where gridFromAngles is false.
 */
#include "files/reader_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "core/state.h"
#include "files/grid.h"
#include "lib/notices.h"
#include "lib/strings.h"
#include "lib/units.h"
#include "platform/fmtio.h"
#include "script/state.h"

namespace files {

namespace fmt = platform::fmt;
using core::kPoints;

namespace {

// Tests single characters and does not parse, so a run such as "1-2" counts as one number when a
// line is cut.
bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

}  // namespace

namespace {

// The cut of cutLine, in place: a number standing across the limit is kept
// whole; trailing blanks go.
void cutInPlace(std::string& line, std::size_t length) {
    if (length > 0 && line.size() > length) {
        // Moves the cut right while it would split a number: with length 8, "  1.0 23.45" is cut
        // at 11 and keeps 23.45 instead of reading as 23. length is above 0 here, so cut - 1 is a
        // valid index.
        std::size_t cut = length;
        while (cut < line.size() && isNumberCharacter(line[cut]) && isNumberCharacter(line[cut - 1])) ++cut;
        line.resize(cut);
    }
    // A line of blanks gives npos and becomes empty.
    const std::size_t last = line.find_last_not_of(' ');
    line.resize(last == std::string::npos ? 0 : last + 1);
}

// Tabs expanded into `line`, whose storage is reused from line to line.
void expandTabsInto(const std::string& raw, int length, std::string& line) {
    const std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (raw.find('\t') == std::string::npos) {
        line.assign(raw);
    } else {
        line.clear();
        for (char c : raw) {
            if (c == '\t') {
                // A tab adds at least one blank and goes on to the next multiple of 8, so in
                // "ab\tc" the c lands at index 8, and a tab at index 8 adds eight blanks.
                do {
                    line += ' ';
                } while (line.size() % 8 != 0);
            } else {
                line += c;
            }
        }
    }
    // The cut comes after the expansion, so the limit counts expanded columns and not characters
    // of the file.
    cutInPlace(line, limit);
}

}  // namespace

std::string cutLine(const std::string& line, std::size_t length) {
    std::string cut = line;
    cutInPlace(cut, length);
    return cut;
}

std::string expandTabs(const std::string& raw, int length) {
    std::string line;
    expandTabsInto(raw, length, line);
    return line;
}

void showFileBox(const std::string& caption, const std::string& text) {
    lib::Warn(caption, text);
}

int ReaderFrame::read(int slot, const std::string& fileName) {
    try {
        return readSlot(slot, fileName);
    } catch (const std::bad_alloc&) {
        // A file too large for the memory at hand is one that does not open.
        closeFile();
        // Drops the points stored before the memory ran out. readSlot sets slot_ before it
        // allocates anything, so this clears the right column.
        clearColumn();
        showFileBox(kOpenErrorCaption, format_.openError);
        return 0;
    }
}

int ReaderFrame::readSlot(int slot, const std::string& fileName) {
    // All state of the previous read is reset, so one object can read several files. The three
    // vectors get kPoints entries at once, which lets storePoint write by index.
    slot_ = slot;
    fileName_ = fileName;
    points_ = 0;
    inFile_ = 0;
    angleResolution_ = 0.0f;
    angles_.assign(kPoints, 0.0f);
    textPoints_.assign(kPoints, 0);
    lines_.assign(kPoints, 0);
    record_ = 0;
    reversed_ = false;
    nonFinite_ = 0;
    outOfRange_ = 0;
    stopPlace_.clear();
    stopPoints_ = 0;

    for (int i = 1; i <= kPoints; ++i) core::PATTERN(slot, i) = 0.0f;
    if (!openFile()) {
        showFileBox(kOpenErrorCaption, format_.openError);
        return 0;
    }
    const bool headerRead = readHeader();
    if (headerRead) {
        // Zeroed only after a good header, so readData starts from an empty column.
        core::MSTEP(slot) = 0;
        readData();
    }
    closeFile();
    if (!headerRead) return 0;
    // Replaced counts and an early stop are only reported on the console; the points read so far
    // are still used.
    if (nonFinite_ > 0)
        fmt::WriteLine(fmt::Console, "Counts spelled nan or inf read as 0: " + std::to_string(nonFinite_));
    if (outOfRange_ > 0)
        fmt::WriteLine(fmt::Console, "Counts beyond 1E30 read as 0: " + std::to_string(outOfRange_));
    if (!stopPlace_.empty())
        sayCountNotANumber(stopPlace_, "reading stopped after " + std::to_string(stopPoints_) +
                                           (stopPoints_ == 1 ? " point" : " points"));
    if (points_ == 0) {
        nothingRead();
        return 0;
    }
    // Must come before the tail is dropped, so that lastPassingPoint cuts at the high-angle end
    // whatever the file's direction.
    if (gridFromAngles()) readFallingAnglesInReverse();

    core::MSTEP(slot) = lastPassingPoint();
    if (core::MSTEP(slot) < 1) {
        nothingRead();
        return 0;
    }
    // One point has no step, and a zero step piles every point on one angle:
    // both would divide by zero in the grid, the axes and the writers.
    float cmin = 0.0f, cdif = 0.0f;
    // With a single point cmin and cdif stay 0, because the mean step would divide by m - 1 = 0.
    if (core::MSTEP(slot) >= 2) gridStartAndStep(cmin, cdif);
    float cmax = gridPoint(cmin, cdif, core::MSTEP(slot));
    if (!gridAccepted(cmin, cdif, cmax)) {
        clearColumn();
        return 0;
    }
    if (core::MSTEP(slot) < 2 || cdif == 0.0f || !std::isfinite(cdif) || !std::isfinite(cmin) ||
        !std::isfinite(cmax)) {
        core::MSTEP(slot) = 0;
        nothingRead();
        return 0;
    }
    // A falling header grid is turned round. The other end of the data is then the tail and loses
    // its failing points, so the point count has to be tested again.
    if (!gridFromAngles() && cdif < 0.0f) {
        readFallingGridInReverse(cmin, cdif);
        if (core::MSTEP(slot) < 2) {
            core::MSTEP(slot) = 0;
            nothingRead();
            return 0;
        }
        cmax = gridPoint(cmin, cdif, core::MSTEP(slot));
    }
    if (gridFromAngles()) {
        // A negative step left here means the reversal did not give rising angles; evenGrid is
        // then not called. It returns -1 for a single step back that it meets while merging.
        if (cdif < 0.0f || evenGrid(cmin, cdif) < 0) {
            clearColumn();
            // clearColumn has just set MSTEP to 0, so the search runs over all points_. It still
            // works because angles_ and lines_ are not cleared.
            const int line = lineOfStepBack();
            if (line > 0)
                readError(std::string(reversed_ ? "Two-theta rises at line " : "Two-theta falls at line ") +
                          std::to_string(line));
            else
                showFileBox(kOpenErrorCaption, format_.openError);
            return 0;
        }
        // evenGrid may have changed cmin, cdif and MSTEP, so the end is computed anew.
        cmax = gridPoint(cmin, cdif, core::MSTEP(slot));
    }
    core::CMIN(slot) = cmin;
    core::CDIF(slot) = cdif;
    core::CMAX(slot) = cmax;
    core::CWAV(slot) = wavelength();

    // The main pattern is also copied to column 3 with its grid. CWAV(1) must be stored before
    // setMainWavelengths, which takes LAMBDA1 from it.
    if (slot == 1) {
        copyToWorkingColumns();
        core::CMIN(3) = core::CMIN(1);
        core::CDIF(3) = core::CDIF(1);
        core::MSTEP(3) = core::MSTEP(1);
        core::CMAX(3) = core::CMAX(1);
        core::CWAV(3) = core::CWAV(1);
        core::OUTFILE(3).clear();
        setMainPatternTexts();
        setMainWavelengths();
    }
    // Points beyond the limit bring a warning, not a failure: the read still returns 1.
    if (inFile_ > points_) warnPointsLeftOut();
    return 1;
}

void ReaderFrame::clearColumn() const {
    for (int i = 1; i <= kPoints; ++i) core::PATTERN(slot_, i) = 0.0f;
    core::MSTEP(slot_) = 0;
}

bool ReaderFrame::openFile() {
    return fmt::Open(kUnit, fileName_, fmt::Mode::Read) == fmt::Ok;
}

void ReaderFrame::closeFile() {
    fmt::Close(kUnit);
}

// Mean step between the first and last angle: 10 to 12 over 5 points gives 2 / 4 = 0.5. Needs
// MSTEP of at least 2, which readSlot checks before the call.
void ReaderFrame::gridStartAndStep(float& cmin, float& cdif) const {
    const int m = core::MSTEP(slot_);
    cmin = angle(1);
    cdif = (angle(m) - angle(1)) / static_cast<float>(m - 1);
}

void ReaderFrame::copyToWorkingColumns() const {
    for (int i = 1; i <= core::MSTEP(1); ++i) core::PATTERN(3, i) = core::PATTERN(1, i);
}

void ReaderFrame::setMainPatternTexts() const {
    core::ORIFILE(1) = fileName_;
    core::ORIFILE(3) = fileName_;
    core::COMMENT(1).clear();
    core::COMMENT(3).clear();
    core::SAMPLE = lib::fitField(core::FILESTEM, core::kPathLength);
}

void ReaderFrame::setMainWavelengths() const {
    core::LAMBDA1 = core::CWAV(1);
    core::LAMBDA2 = lib::kCuKAlpha2;
    core::ALPHA2RATIO = 0.0f;
}

// record_ goes up only on success, so it is the number, from 1, of the line last read; storePoint
// keeps it for error messages. On failure `line` is left unchanged.
int ReaderFrame::readRecord(std::string& line) {
    std::string& raw = rawRecord_;
    const int status = fmt::ReadLine(kUnit, raw, 0);
    if (status != fmt::Ok) return status;
    ++record_;
    expandTabsInto(raw, format_.lineLength, line);
    return fmt::Ok;
}

bool isCountNumber(float count) {
    return std::isfinite(count) && std::fabs(count) <= kLargestCount;
}

// A bad count becomes 0 instead of being dropped, so the points after it keep their place on the
// grid. Infinity and nan go to one tally, finite values that are too large to the other.
float ReaderFrame::finiteCount(float intensity) {
    if (isCountNumber(intensity)) return intensity;
    ++(std::isfinite(intensity) ? outOfRange_ : nonFinite_);
    return 0.0f;
}

// Only notes the place; readSlot prints the message once the file is closed. A second call
// replaces the first.
void ReaderFrame::stopAtNonNumber(const std::string& place, int pointsRead) {
    stopPlace_ = place;
    stopPoints_ = pointsRead;
}

void ReaderFrame::sayCountNotANumber(const std::string& place, const std::string& outcome) {
    fmt::WriteLine(fmt::Console, "Count not a number " + place + ": " + outcome);
}

void ReaderFrame::storePoint(float intensity, float angle, float angleResolution, bool fromText) {
    // Counted before the limits are tested, so inFile_ above points_ tells readSlot that points
    // were left out.
    ++inFile_;
    if (points_ >= format_.pointLimit || points_ >= kPoints) return;
    ++points_;
    core::PATTERN(slot_, points_) = finiteCount(intensity);
    angles_[static_cast<std::size_t>(points_ - 1)] = angle;
    // Points marked as text keep their intensity, but the angle checks pass over them.
    textPoints_[static_cast<std::size_t>(points_ - 1)] = fromText ? 1 : 0;
    lines_[static_cast<std::size_t>(points_ - 1)] = record_;
    // The coarsest resolution seen widens the tolerance in evenGrid.
    if (!fromText) angleResolution_ = std::max(angleResolution_, angleResolution);
}

void ReaderFrame::setPointCount(int n) {
    // Clamped to 0..kPoints. inFile_ is set to the same value, so no warning about left-out points
    // follows.
    points_ = n < 0 ? 0 : (n > kPoints ? kPoints : n);
    inFile_ = points_;
}

void ReaderFrame::readError(const std::string& text) const {
    showFileBox(format_.caption, text);
}

void ReaderFrame::nothingRead() const {
    showFileBox(format_.caption, format_.nothingRead);
}

// Searches from the end, so only the tail is dropped: 5, 0, 7, 0, 0 under NonZero gives 3 and
// keeps the inner zero. 0 means that no point passed.
int ReaderFrame::lastPassingPoint() const {
    for (int i = points_; i >= 1; --i) {
        const float v = core::PATTERN(slot_, i);
        switch (format_.pointTest) {
            case PointTest::NonZero:
                if (v != 0.0f) return i;
                break;
            case PointTest::Positive:
                if (v > 0.0f) return i;
                break;
            case PointTest::Any:
                return i;
        }
    }
    return 0;
}

}  // namespace files

namespace files {

namespace {

// The lower middle one of the steps.
float medianStep(std::vector<float> steps) {
    // Steps 0.02, 0.02, 0.04, 5 give index 1, so one wide gap does not move the result. Needs at
    // least one step, as size() - 1 would wrap round at none. nth_element reorders only the copy
    // passed in.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>((steps.size() - 1) / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

}  // namespace

// The grid above takes the first angle and the mean step. Where an angle lies
// off it by more than half a step (and half the resolution the angles are
// printed with), as in files with masked or merged regions, the intensities
// are interpolated linearly onto an even grid from the first angle to the
// last, with the median step.
int ReaderFrame::evenGrid(float& cmin, float& cdif) {
    // Returns 0 with the grid kept, 1 after interpolation with cmin, cdif and MSTEP replaced, or
    // -1 at a falling angle, before PATTERN is touched.
    const int m = core::MSTEP(slot_);
    // A step of 0.02 with angles printed to 0.01 allows 0.01 + 0.005 = 0.015.
    const float tolerance = 0.5f * std::fabs(cdif) + 0.5f * angleResolution_;
    bool even = true;
    for (int i = 1; i <= m && even; ++i) {
        if (textPoints_[static_cast<std::size_t>(i - 1)] != 0) continue;
        even = std::fabs(angle(i) - (cmin + static_cast<float>(i - 1) * cdif)) <= tolerance;
    }
    if (even) return 0;

    // The points that count, equal angles merged into their mean intensity.
    std::vector<double> x, y;
    std::vector<int> merged;
    for (int i = 1; i <= m; ++i) {
        if (textPoints_[static_cast<std::size_t>(i - 1)] != 0) continue;
        const double a = angle(i), v = core::PATTERN(slot_, i);
        if (!x.empty() && a == x.back()) {
            ++merged.back();
            // Running mean: 10, 20, 60 at one angle go to 15 and then to 15 + 45 / 3 = 30. Merging
            // also keeps two equal angles from giving a zero step, by which the interpolation
            // divides.
            y.back() += (v - y.back()) / merged.back();
            continue;
        }
        if (!x.empty() && a < x.back()) return -1;  // falling angles were reversed before
        x.push_back(a);
        y.push_back(v);
        merged.push_back(1);
    }
    if (x.size() < 2) return 0;

    std::vector<float> steps;
    for (std::size_t j = 1; j < x.size(); ++j) steps.push_back(static_cast<float>(x[j] - x[j - 1]));
    const double first = x.front(), last = x.back();
    const double span = last - first;
    const int limit = std::min(format_.pointLimit, kPoints);
    // Angles 10, 10.1, 10.2, 15, 15.1 have a median step of 0.1 and a span of 5.1, hence 52
    // points. The clamp is done in double, before a huge value could overflow the int.
    const double points = std::round(span / medianStep(steps)) + 1.0;
    const int n = static_cast<int>(std::clamp(points, 2.0, static_cast<double>(limit)));
    const double step = span / (n - 1);

    std::size_t j = 0;
    for (int k = 1; k <= n; ++k) {
        // The last point takes the last angle itself, free of rounding. The positions only rise,
        // so j never goes back and one pass over x is enough.
        const double at = k == n ? last : first + (k - 1) * step;
        while (j + 2 < x.size() && x[j + 1] < at) ++j;
        const double t = (at - x[j]) / (x[j + 1] - x[j]);
        core::PATTERN(slot_, k) = static_cast<float>(y[j] + std::clamp(t, 0.0, 1.0) * (y[j + 1] - y[j]));
    }
    // Clears what is left of the old points when the new grid has fewer.
    for (int k = n + 1; k <= std::max(points_, m); ++k) core::PATTERN(slot_, k) = 0.0f;
    core::MSTEP(slot_) = n;
    cmin = static_cast<float>(first);
    cdif = static_cast<float>(step);
    fmt::WriteLine(fmt::Console, "Angles not equidistant: intensities interpolated onto an even grid");
    return 1;
}

void ReaderFrame::readFallingAnglesInReverse() {
    // The majority of steps decides, so a few stray angles do not turn the pattern round; equal
    // angles count for neither side and a tie leaves the order alone.
    int rises = 0, falls = 0;
    float previous = 0.0f;
    bool first = true;
    for (int i = 1; i <= points_; ++i) {
        if (textPoints_[static_cast<std::size_t>(i - 1)] != 0) continue;
        if (!first && angle(i) != previous) ++(angle(i) > previous ? rises : falls);
        previous = angle(i);
        first = false;
    }
    if (falls > rises) reversePointsRead();
}

void ReaderFrame::reversePointsRead() {
    const auto n = static_cast<std::ptrdiff_t>(points_);
    std::reverse(angles_.begin(), angles_.begin() + n);
    std::reverse(textPoints_.begin(), textPoints_.begin() + n);
    std::reverse(lines_.begin(), lines_.begin() + n);
    // Intensities are swapped along with the three vectors, so each point keeps its angle, text
    // mark and line number.
    for (int i = 1, j = points_; i < j; ++i, --j) std::swap(core::PATTERN(slot_, i), core::PATTERN(slot_, j));
    reversed_ = true;
    fmt::WriteLine(fmt::Console, "Two-theta falls in the file: the points are read in reverse order");
}

// Point i of the file lies at cmin + (i - 1) * cdif; reversed, the first
// point is the file's last one read, at the lowest angle.
void ReaderFrame::readFallingGridInReverse(float& cmin, float& cdif) {
    // Uses the old falling step, so it must come before the sign change: start 90, step -0.5 and 3
    // points give 89 and then +0.5. It takes points_, not MSTEP, because reversePointsRead turns
    // all points read.
    cmin = gridPoint(cmin, cdif, points_);
    cdif = -cdif;
    reversePointsRead();
    core::MSTEP(slot_) = lastPassingPoint();
}

int ReaderFrame::lineOfStepBack() const {
    // In file order: storage order, or backwards from MSTEP when reversed.
    const int m = core::MSTEP(slot_) > 0 ? core::MSTEP(slot_) : points_;
    // Walks in the order of the file, so the first break found is the one that comes first there.
    const int from = reversed_ ? m : 1, to = reversed_ ? 1 : m, by = reversed_ ? -1 : 1;
    bool first = true;
    float previous = 0.0f;
    for (int i = from; i != to + by; i += by) {
        if (textPoints_[static_cast<std::size_t>(i - 1)] != 0) continue;
        // The file's own direction is upwards in storage order either way.
        const bool back = reversed_ ? angle(i) > previous : angle(i) < previous;
        // The line reported is that of the point after the break: for 10, 11, 10.5 the line of
        // 10.5. Without a break the result is 0, and readSlot shows the general open error.
        if (!first && back) return lines_[static_cast<std::size_t>(i - 1)];
        previous = angle(i);
        first = false;
    }
    return 0;
}

void ReaderFrame::warnPointsLeftOut() const {
    const std::string text =
        "Only the first " + std::to_string(points_) + " of " + std::to_string(inFile_) + " points were read";
    // In script mode the notice goes to the console in place of a box.
    if (script::SCRIPTMODE == 1)
        fmt::WriteLine(fmt::Console, text);
    else
        showFileBox(format_.caption, text);
}

}  // namespace files
