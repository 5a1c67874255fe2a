// Message boxes: the interception point first, else a QMessageBox. A box
// asked for during a paint waits until the paint is over.
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>

#include <deque>
#include <memory>

#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/qt_internal.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace {

struct DeferredBox {
    Handle owner;
    std::string text, caption;
    unsigned type;
};

std::deque<DeferredBox>& deferredBoxes() {
    static std::deque<DeferredBox> d;
    return d;
}

// What Escape and the close box answer.
int cancelAnswer(unsigned type) {
    switch (type & 0x0F) {
        case MB_OK: return IDOK;
        case MB_YESNO: return IDNO;
        default: return IDCANCEL;
    }
}

}  // namespace

namespace internal {

std::unique_ptr<QMessageBox> BuildMessageBox(Handle owner, const std::string& text, const std::string& caption,
                                             unsigned type) {
    auto box = std::make_unique<QMessageBox>(DialogParent(owner));
    box->setWindowTitle(DecodeProgramText(caption));
    box->setText(DecodeProgramText(text));
    switch (type & 0xF0) {
        case MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box->setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
        default: break;
    }
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape = QMessageBox::Cancel;
    switch (type & 0x0F) {
        case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case MB_YESNO:
            buttons = QMessageBox::Yes | QMessageBox::No;
            escape = QMessageBox::No;
            break;
        default:
            buttons = QMessageBox::Ok;
            escape = QMessageBox::Ok;
            break;
    }
    box->setStandardButtons(buttons);
    box->setEscapeButton(escape);
    // A box sizes itself to its text and buttons; a short text under a
    // longer caption ("Script done" under "Script") would leave the title
    // bar too narrow for the caption. A strut across the box's grid keeps
    // it wide enough.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(CaptionBarWidth(box.get(), box->windowTitle()), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

}  // namespace internal

namespace {

int showBox(Handle owner, const std::string& text, const std::string& caption, unsigned type) {
    std::unique_ptr<QMessageBox> made = internal::BuildMessageBox(owner, text, caption, type);
    QMessageBox& box = *made;
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Cancel: return IDCANCEL;
        default: return cancelAnswer(type);
    }
}

}  // namespace

int MessageBox(Handle owner, const std::string& text, const std::string& caption, unsigned type) {
    int result = cancelAnswer(type);
    bool answered = false;
    if (intercept::internal::TakeBox({caption, text, type}, result, answered))
        return answered ? result : cancelAnswer(type);
    if (InPaint()) {
        // A modal loop must not run inside a paint: the box comes afterwards
        // and the caller gets the answer of a box closed at once.
        deferredBoxes().push_back({owner, text, caption, type});
        return cancelAnswer(type);
    }
    return showBox(owner, text, caption, type);
}

void MessageBoxDeferred(Handle owner, const std::string& text, const std::string& caption, unsigned type) {
    if (InPaint()) deferredBoxes().push_back({owner, text, caption, type});
    else MessageBox(owner, text, caption, type);
}

namespace internal {

bool HasDeferredBoxes() { return !deferredBoxes().empty(); }

void FlushDeferredBoxes() {
    if (InPaint()) return;
    while (!deferredBoxes().empty()) {
        DeferredBox b = deferredBoxes().front();
        deferredBoxes().pop_front();
        MessageBox(b.owner, b.text, b.caption, b.type);
    }
}

}  // namespace internal

}  // namespace platform
