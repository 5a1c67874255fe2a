// The frame every pattern reader follows: clear the slot's column, open the
// file, read its header and its data points, close it, refuse a file that
// gave nothing, count the points by the format's point test, fix the grid,
// and for slot 1 (the main pattern) fill column 3 and the file name, texts and
// wavelengths. A format is a small class that gives its messages and limits
// (ReaderFormat) and overrides the steps where it differs: readHeader and
// readData always, the others only where its format says so.
//
// Sound limits for every format: a pattern of one point, a zero or non-finite
// step or start (equal first and last angles among them) is refused with the
// format's nothing-read box, so no grid ever divides by zero; points are
// never stored past the column's 20,000. A file holding more data points than
// the format takes says so in a warning. A failed read leaves the slot's
// column cleared; the open command restores the rest.
//
// Where the grid comes from the angles read, a file whose two-theta falls
// (most instruments scan upwards, some write the scan the other way) is read
// in reverse, so that the column rises and keeps every point; a file whose
// two-theta goes both ways is refused with a box naming the line where it
// turns back. Where the grid comes from the header, a negative step (a scan
// written downwards) is read the same way: the points in reverse, from the
// lowest angle up. A count spelled nan or inf, or of a magnitude beyond 1e30
// (no counter gives that, and it would overflow every sum it enters), is not
// a number: the formats that read such a count as 0 count it in a console
// line, those whose data end at it say where and how many points were read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lib/units.h"

namespace files {

// Which points count at the end of the data: MSTEP is the last one passing.
enum class PointTest {
    NonZero,   // intensity not 0
    Positive,  // intensity above 0
    Any,       // every point read counts
};

struct ReaderFormat {
    const char* openError;    // box text when the file cannot be opened ("File error")
    const char* nothingRead;  // box text when no point is left
    const char* caption;      // caption of the nothing-read and read-error boxes
    int lineLength;           // text lines are cut to this many characters
    int pointLimit;           // the data end after this many points
    PointTest pointTest;
};

inline constexpr const char* kOpenErrorCaption = "File error";

// The largest magnitude a count may have.
inline constexpr float kLargestCount = 1.0e30f;

// Whether a count read is a number: finite, of a magnitude up to kLargestCount.
bool isCountNumber(float count);

class ReaderFrame {
public:
    explicit ReaderFrame(const ReaderFormat& format) : format_(format) {}
    virtual ~ReaderFrame() = default;
    ReaderFrame(const ReaderFrame&) = delete;
    ReaderFrame& operator=(const ReaderFrame&) = delete;

    // Reads fileName (a relative name against the current directory) into
    // PATTERN column slot: 1 when read, 0 when not (its box has been shown).
    int read(int slot, const std::string& fileName);

protected:
    // ---------------------------------------------------------------- steps
    // Opens and closes the file; text files through the formatted layer.
    virtual bool openFile();
    virtual void closeFile();
    // The lines before the data. false: unreadable, the box (readError) shown.
    virtual bool readHeader() { return true; }
    // The data points, stored by storePoint until it says stop, or the data end.
    virtual void readData() = 0;
    // First two-theta and step of the slot; by default from the angles read:
    // the first angle, and the mean step up to point MSTEP.
    virtual void gridStartAndStep(float& cmin, float& cdif) const;
    // Whether that grid comes from the angles read, so that angles off it are
    // put on an even grid (evenGrid).
    virtual bool gridFromAngles() const { return true; }
    // Whether the format takes that grid (cmax the angle of point MSTEP);
    // false once it has shown its box.
    virtual bool gridAccepted(float /*cmin*/, float /*cdif*/, float /*cmax*/) const { return true; }
    // CWAV of the slot.
    virtual float wavelength() const { return lib::kCuKAlpha1; }
    // Slot 1: column 3 (observed minus background) starts as a copy of
    // points 1..MSTEP(1).
    virtual void copyToWorkingColumns() const;
    // Slot 1: ORIFILE(1) and (3) the file name, COMMENT(1) and (3) blank,
    // SAMPLE the file stem.
    virtual void setMainPatternTexts() const;
    // Slot 1: LAMBDA1 = CWAV(1), LAMBDA2 1.54433, ALPHA2RATIO 0.
    virtual void setMainWavelengths() const;

    // ---------------------------------------------------------------- services
    // The next line of a text file: tabs expanded to the next multiple of 8
    // columns, then cut to the format's line length, held without trailing
    // blanks; a UTF-8 byte-order mark before the first line is dropped.
    // Status of the formatted layer (Ok, End, Error).
    int readRecord(std::string& line);
    // Appends a point up to the format's point limit (and the column's size);
    // past it the point is only counted, for the warning that the file held
    // more. A non-finite intensity is stored as 0 and counted.
    // angleResolution: the last decimal place the angle is printed with (0
    // where unknown); fromText: the point (0, 0) of a line without numbers.
    void storePoint(float intensity, float angle = 0.0f, float angleResolution = 0.0f, bool fromText = false);
    // For formats that fill the column by position: the count as stored, one
    // that is not a number 0 and counted for the console line.
    float finiteCount(float intensity);
    // The data end at a count that is not a number, at `place` ("in line
    // 18"), after `pointsRead` points: said in a console line.
    void stopAtNonNumber(const std::string& place, int pointsRead);
    // The console line of a count that is not a number: where it stands and
    // what became of the data.
    static void sayCountNotANumber(const std::string& place, const std::string& outcome);
    // The line of the file last read (1 for the first).
    int lineNumber() const { return record_; }
    // For formats that fill the column by position: the data points the file
    // holds, the kept ones included.
    void countPointsInFile(int m) { inFile_ = m; }
    // For formats that fill the column by position: the points held so far
    // (at most the column's size).
    void setPointCount(int n);
    int pointCount() const { return points_; }
    float angle(int i) const { return angles_[static_cast<std::size_t>(i - 1)]; }
    int slot() const { return slot_; }
    const std::string& fileName() const { return fileName_; }
    const ReaderFormat& format() const { return format_; }
    // A warning box with the format's caption.
    void readError(const std::string& text) const;

    static constexpr int kUnit = 21;  // file unit of the readers

private:
    int readSlot(int slot, const std::string& fileName);
    void clearColumn() const;
    int lastPassingPoint() const;
    void nothingRead() const;
    // 0: the angles lie on the grid; 1: the points were put on an even grid;
    // -1: an angle falls back (falling files were turned to rise before).
    int evenGrid(float& cmin, float& cdif);
    // Reverses the points read when most steps of their angles fall.
    void readFallingAnglesInReverse();
    // The points read, their angles and lines in reverse order, said on the console.
    void reversePointsRead();
    // A header grid that falls (cdif below 0): the points reversed, the grid
    // from the lowest angle read up, MSTEP counted again.
    void readFallingGridInReverse(float& cmin, float& cdif);
    // The file's line of the first point, in file order among points
    // 1..MSTEP, whose angle goes back against the file's direction; 0 for none.
    int lineOfStepBack() const;
    void warnPointsLeftOut() const;

    const ReaderFormat format_;
    int slot_ = 1;
    std::string fileName_;
    int points_ = 0;
    std::vector<float> angles_;
    std::vector<char> textPoints_;
    std::vector<int> lines_;        // the file's line of each point (0 where not read as lines)
    int record_ = 0;                // lines read so far
    bool reversed_ = false;         // the points stand in reverse file order
    int nonFinite_ = 0;             // intensities spelled nan or inf, stored as 0
    int outOfRange_ = 0;            // intensities beyond kLargestCount, stored as 0
    std::string stopPlace_;         // where a count that is not a number ended the data
    int stopPoints_ = 0;            // the points read before it
    float angleResolution_ = 0.0f;  // the coarsest printed resolution of the angles
    int inFile_ = 0;                // data points of the file
    std::string rawRecord_;  // the record as read, its storage kept from line to line
};

// The first `length` characters of line (all of it for 0) without trailing
// blanks; a number the cut would split is kept whole.
std::string cutLine(const std::string& line, std::size_t length);
// Tabs to blanks up to the next multiple of 8 columns, then cut to length.
std::string expandTabs(const std::string& raw, int length);

// The formats' warning boxes (the frame's, once the program has started).
void showFileBox(const std::string& caption, const std::string& text);

}  // namespace files
