// The print dialog: the interception point first (pages to the answer's PDF),
// else QPrintDialog, which offers a PDF file where no printer is set up.
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/qt_internal.h"
#include "platform/window_record.h"

namespace platform {

namespace {

void pageRange(const PrintDialogRequest& request, int from, int to, PrintDialogResult& result) {
    result.allPages = !request.pageRange || from <= 0;
    result.fromPage = result.allPages ? request.minPage : std::max(from, request.minPage);
    result.toPage = result.allPages || to <= 0 ? request.maxPage : std::min(to, request.maxPage);
}

}  // namespace

bool PrintDialog(const PrintDialogRequest& request, PrintDialogResult& result) {
    result = PrintDialogResult();
    intercept::internal::PrintAnswer answer;
    bool answered = false;
    if (intercept::internal::TakePrint(answer, answered)) {
        if (!answered || answer.pdfPath.empty()) return false;
        result.copies = std::max(1, answer.copies);
        pageRange(request, answer.fromPage, answer.toPage, result);
        result.dc = internal::CreatePrinterDC(answer.pdfPath, result.copies);
        return result.dc != 0;
    }

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dlg(printer.get(), internal::DialogParent(request.owner));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, request.pageRange);
    if (request.pageRange) dlg.setMinMax(request.minPage, request.maxPage);
    if (dlg.exec() != QDialog::Accepted) return false;
    bool range = printer->printRange() == QPrinter::PageRange;
    pageRange(request, range ? printer->fromPage() : 0, range ? printer->toPage() : 0, result);
    // The printing code repeats its pages for the copies itself.
    result.copies = std::max(1, printer->copyCount());
    printer->setCopyCount(1);
    result.dc = internal::CreatePrinterDC(std::move(printer));
    return result.dc != 0;
}

}  // namespace platform
