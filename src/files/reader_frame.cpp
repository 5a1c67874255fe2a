#include "files/reader_frame.h"

#include <cmath>

#include "core/state.h"
#include "files/grid.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "lib/units.h"
#include "platform/fmtio.h"
#include "window/state.h"

namespace files {

namespace fmt = platform::fmt;
using core::kPoints;

std::string expandTabs(const std::string& raw, int length) {
    const std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::string line;
    for (char c : raw) {
        if (limit > 0 && line.size() >= limit) break;
        if (c == '\t') {
            do {
                line += ' ';
            } while (line.size() % 8 != 0);
        } else {
            line += c;
        }
    }
    if (limit > 0 && line.size() > limit) line.resize(limit);
    return lib::fieldText(line);
}

void showFileBox(const std::string& caption, const std::string& text) {
    lib::ShowWarningBox(window::HWNDFRAME, caption, text);
}

int ReaderFrame::read(int slot, const std::string& fileName) {
    slot_ = slot;
    fileName_ = lib::fitField(fileName, core::kPathLength);
    points_ = 0;
    angles_.assign(kPoints, 0.0f);
    firstRecord_ = true;

    for (int i = 1; i <= kPoints; ++i) core::PATTERN(slot, i) = 0.0f;
    if (!openFile()) {
        showFileBox(kOpenErrorCaption, format_.openError);
        return 0;
    }
    const bool headerRead = readHeader();
    if (headerRead) {
        core::MSTEP(slot) = 0;
        readData();
    }
    closeFile();
    if (!headerRead) return 0;
    if (points_ == 0) {
        nothingRead();
        return 0;
    }

    core::MSTEP(slot) = lastPassingPoint();
    if (core::MSTEP(slot) < 1) {
        nothingRead();
        return 0;
    }
    // One point has no step, and a zero step piles every point on one angle:
    // both would divide by zero in the grid, the axes and the writers.
    float cmin = 0.0f, cdif = 0.0f;
    if (core::MSTEP(slot) >= 2) gridStartAndStep(cmin, cdif);
    const float cmax = gridPoint(cmin, cdif, core::MSTEP(slot));
    if (core::MSTEP(slot) < 2 || cdif == 0.0f || !std::isfinite(cdif) || !std::isfinite(cmin) ||
        !std::isfinite(cmax)) {
        core::MSTEP(slot) = 0;
        nothingRead();
        return 0;
    }
    core::CMIN(slot) = cmin;
    core::CDIF(slot) = cdif;
    core::CMAX(slot) = cmax;
    core::CWAV(slot) = wavelength();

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
    return 1;
}

bool ReaderFrame::openFile() {
    return fmt::Open(kUnit, fileName_, fmt::Mode::Read) == fmt::Ok;
}

void ReaderFrame::closeFile() {
    fmt::Close(kUnit);
}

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

int ReaderFrame::readRecord(std::string& line) {
    std::string raw;
    const int status = fmt::ReadLine(kUnit, raw, 0);
    if (status != fmt::Ok) return status;
    if (firstRecord_) {
        firstRecord_ = false;
        if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    }
    line = expandTabs(raw, format_.lineLength);
    return fmt::Ok;
}

bool ReaderFrame::storePoint(float intensity, float angle) {
    if (points_ >= kPoints) return false;
    ++points_;
    core::PATTERN(slot_, points_) = intensity;
    angles_[static_cast<std::size_t>(points_ - 1)] = angle;
    return points_ < format_.pointLimit && points_ < kPoints;
}

void ReaderFrame::setPointCount(int n) {
    points_ = n < 0 ? 0 : (n > kPoints ? kPoints : n);
}

void ReaderFrame::readError(const std::string& text) const {
    showFileBox(format_.caption, text);
}

void ReaderFrame::nothingRead() const {
    showFileBox(format_.caption, format_.nothingRead);
}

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
