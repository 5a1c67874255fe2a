// The reader frame of the instrument formats (Bruker uxd and txt, Philips udf
// and xrdml), whose headers give the grid and the wavelengths: the grid is the
// slot's CMIN and CDIF as the header left them, the column's wavelength
// CWAV(slot) as the header set it, and the main pattern keeps the header's
// wavelengths, with no defaults.
#pragma once

#include <cstddef>
#include <string>

#include "core/state.h"
#include "files/header_fields.h"
#include "files/reader_frame.h"
#include "platform/fmtio.h"

namespace files {

class InstrumentReader : public ReaderFrame {
public:
    using ReaderFrame::ReaderFrame;

protected:
    void gridStartAndStep(float& cmin, float& cdif) const override {
        cmin = core::CMIN(slot());
        cdif = core::CDIF(slot());
    }
    float wavelength() const override { return core::CWAV(slot()); }
    bool gridFromAngles() const override { return false; }
    void setMainWavelengths() const override {}

    // The key lines up to the one that opens the data (take returns true for
    // it), each cut to `length` columns (0: whole). false, with the box
    // `error`, at the end of the file or a value spelled nan or inf.
    template <class Take>
    bool readKeyLines(std::size_t length, const char* error, Take take) {
        std::string line;
        for (;;) {
            const bool read = readRecord(line) == platform::fmt::Ok;
            const bool data = read && take(cutLine(line, length));
            if (!read || refused()) {
                readError(error);
                return false;
            }
            if (data) return true;
        }
    }

    // Whether a header value read; one spelled nan or inf refuses the header.
    bool took(NumberRead read) {
        if (read == NumberRead::NotFinite) refused_ = true;
        return read == NumberRead::Number;
    }
    bool refused() const { return refused_; }

    // Slot 1 of the Bruker formats: the exposure from the step time, the
    // instrument, blank remarks.
    static void setBrukerTexts(float stepTime) {
        setExposure(core::MSTEP(1), stepTime);
        core::DIFFRACTOMETER = "Bruker D8 Advance";
        core::REMARKS.clear();
    }

private:
    bool refused_ = false;
};

}  // namespace files
