// Printer device contexts on QPrinter: a PDF file when a path is given (tests,
// and machines without a printer), else the printer set up on the machine. The page
// painter runs from StartDoc to EndDoc; its coordinates are the printer's
// pixels from the top-left corner of the printable area.
//
// Results as the callers test them: StartDoc > 0 on success and 0 on failure,
// the page and document calls > 0 on success and -1 on failure. EndPage
// calls the abort procedure, as the spooler does while it takes the page; a
// false answer drops the job, and a dropped PDF job leaves no file.
#include <QFile>
#include <QPageSize>

#include <memory>

#include "platform/dc_internal.h"
#include "platform/qt_internal.h"
#include "platform/text_codec.h"

namespace platform {

using internal::DcKind;
using internal::DeviceContext;

namespace {

constexpr int kPdfDpi = 600;
constexpr int kFailed = -1;

DeviceContext* printerDc(Handle h) {
    DeviceContext* dc = internal::FindDc(h);
    return dc && dc->kind == DcKind::Printer ? dc : nullptr;
}

Handle adopt(std::unique_ptr<QPrinter> printer) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Printer;
    dc->dpiX = dc->dpiY = printer->resolution();
    dc->horzRes = printer->width();
    dc->vertRes = printer->height();
    if (printer->outputFormat() == QPrinter::PdfFormat) dc->pdfPath = printer->outputFileName().toStdString();
    dc->printer = std::move(printer);
    return internal::RegisterDc(std::move(dc));
}

}  // namespace

namespace internal {

void AbortPrintJob(DeviceContext& dc) {
    if (!dc.docStarted) return;
    dc.printer->abort();
    if (dc.page && dc.page->isActive()) dc.page->end();
    dc.page.reset();
    dc.docStarted = false;
    dc.pageOpen = false;
    if (!dc.pdfPath.empty()) QFile::remove(QString::fromStdString(dc.pdfPath));
}

Handle CreatePrinterDC(const std::string& pdfPath, int copies) {
    (void)copies;  // see the declaration: one copy of each page
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!pdfPath.empty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdfPath));
        printer->setResolution(kPdfDpi);
        printer->setPageSize(QPageSize(QPageSize::A4));
    } else if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName().isEmpty()) {
        return 0;  // no printer set up on this machine
    }
    printer->setCopyCount(1);
    return adopt(std::move(printer));
}

Handle CreatePrinterDC(std::unique_ptr<QPrinter> printer) {
    if (!printer) return 0;
    if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty()) return 0;
    return adopt(std::move(printer));
}

}  // namespace internal

bool SetAbortProc(Handle h, AbortProc proc) {
    DeviceContext* dc = printerDc(h);
    if (!dc) return false;
    dc->abortProc = proc;
    return true;
}

bool CallAbortProc(Handle h) {
    DeviceContext* dc = printerDc(h);
    if (!dc || !dc->abortProc) return true;
    return dc->abortProc(h, 0);
}

int StartDoc(Handle h, const std::string& docName) {
    DeviceContext* dc = printerDc(h);
    if (!dc || dc->docStarted) return 0;
    dc->printer->setDocName(DecodeProgramText(docName));
    auto page = std::make_unique<QPainter>();
    if (!page->begin(dc->printer.get())) return 0;
    dc->page = std::move(page);
    dc->docStarted = true;
    dc->pageOpen = false;
    dc->pagesStarted = 0;
    return 1;
}

int StartPage(Handle h) {
    DeviceContext* dc = printerDc(h);
    if (!dc || !dc->docStarted) return kFailed;
    if (dc->pageOpen) return 1;
    // The painter opened the first page when the document began.
    if (dc->pagesStarted > 0 && !dc->printer->newPage()) return kFailed;
    ++dc->pagesStarted;
    dc->pageOpen = true;
    return 1;
}

int EndPage(Handle h) {
    DeviceContext* dc = printerDc(h);
    if (!dc || !dc->docStarted || !dc->pageOpen) return kFailed;
    dc->pageOpen = false;
    const bool goOn = CallAbortProc(h);
    dc = printerDc(h);  // the abort procedure dispatches messages
    if (!dc) return kFailed;
    if (!goOn) {
        internal::AbortPrintJob(*dc);
        return kFailed;
    }
    return 1;
}

int EndDoc(Handle h) {
    DeviceContext* dc = printerDc(h);
    if (!dc || !dc->docStarted) return kFailed;
    const bool ok = dc->page->end();
    dc->page.reset();
    dc->docStarted = false;
    dc->pageOpen = false;
    return ok ? 1 : kFailed;
}

int AbortDoc(Handle h) {
    DeviceContext* dc = printerDc(h);
    if (!dc || !dc->docStarted) return kFailed;
    internal::AbortPrintJob(*dc);
    return 1;
}

}  // namespace platform
