// chi pattern file (".chi"), as Fit2D and Dioptas write it.
//
//   line 1   title (often the image file name)
//   line 2   x-axis label, e.g. "2-Theta Angle (Degrees)"
//   line 3   y-axis label (may be blank, or NUL bytes)
//   line 4   number of points
//   then     "  1.0421148E-02  1.0171416E+02" lines: two-theta in degrees and
//            the intensity; further columns ignored
// The four header lines are skipped whatever they hold; a file that ends
// inside them gives "Error reading chi file". The data follow the xy rules:
// ";"/"_" lines in column 1 and "#"/"!" lines are comments, a blank line ends
// the data, 80 columns after tab expansion, at most 19,998 points, MSTEP the
// last non-zero intensity, the step the mean from the first angle to MSTEP's.
// The x column is taken as two-theta at 1.5406 Angstrom, also when the
// integration wrote q or used another wavelength (set the wavelength in the
// settings). Read into column 1 it copies points 1..MSTEP into column 3.
// Checked on Dioptas' fit2d LaB6_p49_001.chi and PeakPo's hSiO2_404_009.chi.
#include "files/pattern_files.h"
#include "files/xy_family.h"
#include "platform/fmtio.h"

namespace files {

namespace {

constexpr int kChiHeaderLines = 4;

constexpr ReaderFormat kChiFormat{
    "Error opening chi file", "Nothing read from chi file", "File error", kXyLineLength, kXyPointLimit,
    PointTest::NonZero};

class ChiReader : public XyFamilyReader {
public:
    ChiReader() : XyFamilyReader(kChiFormat, true) {}

protected:
    bool readHeader() override {
        std::string line;
        for (int i = 1; i <= kChiHeaderLines; ++i) {
            if (readRecord(line) != platform::fmt::Ok) {
                readError("Error reading chi file");
                return false;
            }
        }
        return true;
    }
};

}  // namespace

int ReadChiPattern(int slot, const std::string& fileName) {
    ChiReader reader;
    return reader.read(slot, fileName);
}

}  // namespace files
