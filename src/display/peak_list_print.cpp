/*
 * Prints the peak list as a document of its own, page by page. The print command resets the
 * counters PRINTNEXTPEAK and PRINTLASTPEAK, switches the plot mode to 2, asks for a printer and
 * runs a page loop that paints through the graphics window's own painter. The page routine is
 * driven by these shared counters alone: it starts at PRINTNEXTPEAK, fits in as many peaks as the
 * information lines leave room for, and moves PRINTNEXTPEAK past the last one, which is what ends
 * the loop. When the job is over, or the dialog is cancelled, the mode returns to 1 and the
 * pattern plot is shown again.
 */
#include "display/peak_list_print.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/busy.h"
#include "core/dialog_ids.h"
#include "core/state.h"
#include "display/paint_dispatcher.h"
#include "display/redraw.h"
#include "display/state.h"
#include "files/state.h"
#include "lib/convert.h"
#include "lib/message_boxes.h"
#include "lib/number_format.h"
#include "lib/strings.h"
#include "lib/units.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "plot/plot_device.h"
#include "window/state.h"
#include "window/text_window_edit.h"

namespace display {

namespace {

constexpr std::size_t kLabelWidth = 25;  // labels and the program name, padded
constexpr float kLineStep = 0.6f;
constexpr int kOperatorLine = 5;  // GDFINFO line of the operator
constexpr int kMaxPrintPage = 32767;
const char* const kDocumentName = "MORVANE Graphic";

// The width of this line sets the width of the table's box, so it must not become narrower than a
// peak row, which the format in PrintPeakListPage makes 53 characters long.
const std::string kHeading1 = " No.  Twotheta  d-value      Peak     Half-    Relative";
const std::string kHeading2 = "       (deg.)     (A)     intensity   width   intensity";

// Writing position and line count of the page.
struct PageCursor {
    // In centimetres, falling down the page: lower lines have more negative values.
    float y = 0.0f;
    // Counted in rows taken from the page's budget, so gaps may be included; each one leaves room
    // for one peak less.
    int n = 0;
};

// Draws one text line of the page at x = 0: built in the line buffer (cut
// there), trailing blanks removed.
void pageText(float y, const std::string& text) {
    plot::PlotDeviceText(0.0f, y, lib::fitField(text, kPrintLineLength), 7);
}

std::string padded(const std::string& label) { return lib::padField(label, kLabelWidth); }

// A labelled information line; the cursor moves down unless `stay`.
void infoLine(PageCursor& c, const std::string& label, const std::string& value, bool stay = false) {
    pageText(c.y, padded(label) + lib::fieldText(value));
    ++c.n;
    if (!stay) c.y -= kLineStep;
}

bool blank(const std::string& text) { return lib::fieldText(text).empty(); }

// The remarks of the current column; the columns beyond the three pattern
// slots have none of their own and show REMARKS.
std::string currentComment() {
    if (core::ICUR >= 1 && core::ICUR <= core::kSlots) return core::COMMENT(core::ICUR);
    return core::REMARKS;
}

// Blank optional fields are left out without a gap, so the height of this block varies and the
// table is placed from the cursor it leaves. Continuation pages repeat just sample, file and date,
// which frees rows for peaks.
void drawInformation(PageCursor& c, bool firstPage) {
    if (!blank(core::SAMPLE)) infoLine(c, "Sample:", core::SAMPLE);
    if (firstPage) {
        if (!blank(core::DIFFRACTOMETER)) infoLine(c, "Diffractometer:", core::DIFFRACTOMETER);
        infoLine(c, "Wavelength(s) (A):", WavelengthText());
        const std::string& op = files::GDFINFO(kOperatorLine);
        if (!blank(op)) infoLine(c, "Operator:", op);
        infoLine(c, "Exposure time:", ExposureText(false));
    }
    infoLine(c, "Pattern file:", lib::fieldText(core::DIR) + lib::fieldText(core::FILENAME));
    if (!blank(core::COLLDATE)) infoLine(c, "Data collection date:", core::COLLDATE);
    if (firstPage && !blank(core::REMARKS)) infoLine(c, "Remarks:", currentComment(), true);
}

// Paints the pages until every peak is printed; false when a page could not
// be started or ended (Cancel ends the job at the next EndPage) or when a
// page printed no peak.
bool printPages(platform::Handle dc) {
    while (PRINTNEXTPEAK <= peaks::NPEAKS) {
        if (platform::StartPage(dc) <= 0) return false;
        // Kept before painting, because PrintPeakListPage moves PRINTNEXTPEAK on.
        const int next = PRINTNEXTPEAK;
        PRINTING = 1;
        platform::SetMapMode(dc, window::GRAPHMAPMODE);
        core::BUSY = 0;
        PaintGraphicsWindow(dc);
        PRINTING = 0;
        if (platform::EndPage(dc) <= 0) return false;
        // A page that moved nothing on (the picture was switched meanwhile)
        // would repeat for ever.
        if (PRINTNEXTPEAK <= next) return false;
    }
    return true;
}

}  // namespace

void CmdPrintPeakList() {
    const core::BusyScope busy;
    if (peaks::NPEAKS <= 0) {
        lib::ShowWarningBox(window::HWNDFRAME, "Error", "No peaks in list");
        return;
    }
    // The value 1 also marks the first page, with its header and full information block.
    PRINTNEXTPEAK = 1;
    PRINTLASTPEAK = 0;
    PLOTMODE = 2;

    window::PRINTCONTINUE = 1;
    platform::PrintDialogRequest request;  // the page range is not offered: every page is printed
    request.owner = window::HWNDGRAPH;
    request.minPage = 1;
    request.maxPage = kMaxPrintPage;
    platform::PrintDialogResult chosen;
    if (!platform::PrintDialog(request, chosen) || chosen.dc == 0) {
        PLOTMODE = 1;
        core::BUSY = 0;
        ShowPatternPlot();
        return;
    }
    const platform::Handle dc = chosen.dc;
    // GDI wants the abort procedure in place before StartDoc.
    platform::SetAbortProc(dc, window::PrintAbortProcGraphics);
    core::BUSY = 0;
    window::HWNDPRINTDLG = platform::CreateDialog(core::kPrintCancelDialog, window::HWNDGRAPH,
                                                  window::DlgProcPrintCancel);
    // If the document does not start, there is no job to end or abort, and only the clean-up below
    // runs.
    if (platform::StartDoc(dc, kDocumentName) > 0) {
        if (printPages(dc)) {
            platform::EndDoc(dc);
        } else {
            platform::AbortDoc(dc);  // cancelled or failed: nothing half-printed stays
        }
    }
    platform::DestroyWindow(window::HWNDPRINTDLG);
    window::HWNDPRINTDLG = 0;
    // The device context from the print dialog belongs to the caller and is released here, after
    // the job has ended.
    platform::DeleteDC(dc);
    PRINTING = 0;
    PLOTMODE = 1;
    ShowPatternPlot();
}

std::string ExposureText(bool zeroParts) {
    long long s = 0;
    const std::string field = lib::fitField(files::GDFINFO(files::kExposureLine), 10);
    if (platform::fmt::ReadText(field, "(i10)", {s}) != platform::fmt::Ok) s = 0;
    if (s <= 0) return std::string();
    if (s >= 3600) {
        // Seconds are dropped from an hour on: 3725 s leaves 125 s after the hour, giving "1 h 2
        // min". For 7200 s the result is "2 h", or "2 h 0 min" with zeroParts.
        const long long m = (s % 3600) / 60;
        std::string t = lib::integerText(s / 3600) + " h ";
        if (m != 0 || zeroParts) t += lib::integerText(m) + " min";
        return lib::fieldText(t);
    }
    if (s < 60) return lib::integerText(s) + " s";
    const long long r = s % 60;
    std::string t = lib::integerText(s / 60) + " min ";
    if (r != 0 || zeroParts) t += lib::integerText(r) + " s";
    return lib::fieldText(t);
}

std::string WavelengthText() {
    // The second wavelength is shown when both CWAV(2) and ALPHA2RATIO are non-zero, as in
    // "1.54056/1.54439". The f10.5 field pads the first number on the left, hence the
    // left-justify.
    std::string t = core::CWAV(2) != 0.0f && core::ALPHA2RATIO != 0.0f
                        ? platform::fmt::Format("(f10.5,'/',f7.5)", {core::CWAV(1), core::LAMBDA2})
                        : platform::fmt::Format("(f10.5)", {core::CWAV(1)});
    lib::LeftJustify(t);
    return lib::fieldText(t);
}

void PrintPeakListPage(platform::Handle hdc) {
    using peaks::NPEAKS;
    using peaks::PEAKS;
    // A repaint outside a print job must draw nothing here and, above all, must not advance
    // PRINTNEXTPEAK.
    if (PRINTING == 0) return;
    plot::BeginPlot(hdc, window::HWNDGRAPH, PRINTING);
    plot::ShiftPlotOrigin(1.35f, -1.0f);
    platform::fmt::WriteFree(platform::fmt::Console, {PRINTNEXTPEAK, PRINTLASTPEAK});

    const bool firstPage = PRINTNEXTPEAK == 1;
    PageCursor c;
    if (firstPage) {
        pageText(0.0f, padded("MORVANE") + lib::fieldText(core::DEPARTMENT));
        pageText(-0.6f, padded("") + lib::fieldText(core::COMPANY));
        pageText(-1.2f, padded("") + lib::fieldText(core::ADDRESS));
        c.y = -2.4f;
        // Three header lines and the gap below them: 4 rows of 0.6 cm reach down to -2.4.
        c.n = 4;
    }
    drawInformation(c, firstPage);

    // The page takes kPeakListRowsBudget - c.n peaks, or fewer at the end of the list. Should the
    // information lines use up the budget, PRINTNEXTPEAK does not advance and printPages stops the
    // job.
    PRINTLASTPEAK = std::min(PRINTNEXTPEAK + kPeakListRowsBudget - 1 - c.n, NPEAKS);
    const float y0 = c.y;
    const float ytop = y0 - kLineStep;
    pageText(y0 - 2.0f, kHeading1);
    const float width = plot::TextWidthCm(kHeading1);
    pageText(y0 - 2.6f, kHeading2);

    float imax = 0.0f;
    // The maximum is taken over the whole list, not this page, so relative intensities are
    // comparable between pages.
    for (int k = 1; k <= NPEAKS; ++k) imax = std::max(imax, PEAKS(2, k));
    float y = y0 - 3.0f;
    for (int i = PRINTNEXTPEAK; i <= PRINTLASTPEAK; ++i) {
        y -= kLineStep;
        const float t = PEAKS(1, i);
        // Bragg's law with half of two-theta, in radians: wavelength 1.5406 and t = 30 give 1.5406
        // / (2 sin 15°) = 2.9763. A t of 0 would divide by zero.
        const float d = core::CWAV(1) / (2.0f * std::sin(0.5f * t / lib::kDegreesPerRadian));
        const int counts = lib::SaturatingNint(PEAKS(2, i));
        // No positive intensity in the list: every relative intensity is 0.
        const float relative = imax > 0.0f ? 100.0f * static_cast<float>(counts) / imax : 0.0f;
        pageText(y, platform::fmt::Format("(i3,f10.3,f10.4,i10,f10.3,f10.1)",
                                          {i, t, d, counts, PEAKS(3, i), relative}));
    }

    const float bottom = y - 0.8f;
    plot::PlotMoveTo(-0.3f, ytop);
    plot::PlotDrawTo(-0.3f, bottom);
    plot::PlotDrawTo(width + 0.4f, bottom);
    plot::PlotDrawTo(width + 0.4f, ytop);
    plot::PlotDrawTo(-0.3f, ytop);

    std::string title = "PEAK " + lib::fieldText(FITSEARCH(PRINTSELECT == 2 ? 2 : 1)) + " RESULT";
    if (PRINTNEXTPEAK > 1) title += " (cont.)";
    // The box runs from -0.3 to width + 0.4, and this is its middle.
    plot::PlotDeviceText((width + 0.4f - 0.3f) / 2.0f, ytop - 0.4f, title, 6);

    // Must follow the title, which tests the old value for "(cont.)".
    PRINTNEXTPEAK = PRINTLASTPEAK + 1;
    plot::EndPlot();
}

}  // namespace display
