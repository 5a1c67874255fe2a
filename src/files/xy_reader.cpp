// General xy pattern file (".xy", also ".sum" and three-column ".xye"/".xyw").
//
// Plain text, no header, one point per line: two-theta in degrees and the
// intensity in counts, separated by blanks, tabs, commas or any characters
// other than digits, signs, ".", "/" and exponent letters; further numbers on
// a line (an esd, an observed column) are ignored. Lines are read up to 80
// columns after tab expansion; LF or CR LF line ends.
//   ;...  _...      comment lines (column 1), skipped anywhere
//   # ...  ! ...    comment lines (first non-blank character), as written by
//                   integration and refinement programs, skipped anywhere
//   blank line      end of the data: what follows is not read
//   text line       a line with no number kept by the cleaning is the point (0, 0)
// The reader takes at most 19,998 points; MSTEP is the last one with a
// non-zero intensity. The step is (last angle - first angle) / (MSTEP - 1):
// the pattern is taken as equidistant, angles in between are not used.
// Wavelength 1.5406 (Cu K-alpha1). Read into column 1 it clears columns 2 to 9
// and copies the pattern into columns 3 and 9.
// Checked on fityk's nacl01 (tabs, trailing blanks), Dioptas' pattern_001
// ("#" header, exponent form) and xrayutilities' LaB6 .xye (three columns, CR LF).
#include "core/state.h"
#include "files/pattern_files.h"
#include "files/xy_family.h"

namespace files {

namespace {

constexpr ReaderFormat kXyFormat{
    "Error opening xy file", "Nothing read from xy file", "File error", kXyLineLength,
    kXyPointLimit,           PointTest::NonZero};

class XyReader : public XyFamilyReader {
public:
    XyReader() : XyFamilyReader(kXyFormat, true) {}

protected:
    // The background, calculated and extra-pattern columns are cleared over
    // their whole length; columns 3 and 9 start as the new pattern.
    void copyToWorkingColumns() const override {
        for (int i = 1; i <= core::kPoints; ++i) {
            for (int k = 2; k <= core::kColumns; ++k) core::PATTERN(k, i) = 0.0f;
            core::PATTERN(3, i) = core::PATTERN(1, i);
            core::PATTERN(9, i) = core::PATTERN(1, i);
        }
    }
};

}  // namespace

int ReadXyPattern(int slot, const std::string& fileName) {
    XyReader reader;
    return reader.read(slot, fileName);
}

}  // namespace files
