// A picture of a running top-level window, for looking at the program from a
// headless run.
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "platform/win.h"
#include "platform/window_record.h"

namespace platform {

bool SaveScreenshot(Handle window, const std::string& pngPath) {
    internal::WindowRecord* rec = internal::FindWindowRecord(window);
    if (!rec || !rec->outer) return false;
    QWidget* top = rec->outer->window();
    const QPixmap picture = top->grab();
    if (picture.isNull()) return false;
    return picture.save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace platform
