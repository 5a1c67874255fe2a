// Dialogs built from templates with Qt layouts, run modally or modeless, with
// their controls read and written by id.
//
// Layout: a vertical form; a static followed by a field makes one labelled
// row; units and controls marked beside join the row of the control before
// them, to its right; a group box holds the controls after it up to the next
// group box; the push buttons stand in one row at the bottom. A dialog is at
// least as wide as its caption needs in the title bar. Enter presses button 1 (or the
// push button that has the focus), Escape and the close box button 2; both
// reach the dialog procedure as WM_COMMAND, and only EndDialog ends a dialog.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

#include <cmath>
#include <map>

#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/qt_internal.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace internal {
namespace {

// Notification codes in the high word of WM_COMMAND from list and combo boxes.
constexpr unsigned kSelChange = 1;
constexpr unsigned kDblClk = 2;

class DialogWidget : public QDialog {
public:
    DialogWidget(Handle h, int templateId, QWidget* parent) : QDialog(parent), handle(h), templateId(templateId) {}
    Handle handle;
    int templateId;
    bool ended = false;
    bool inExec = false;
    LResult result = 0;
    std::map<int, Handle> controls;      // id -> control handle
    std::map<int, std::string> rawText;  // labels as given, "&" included
    bool programmatic = false;           // set while we change a control ourselves

    void reject() override {
        if (!ended) PressDlgButton(handle, IDCANCEL);
    }
    void accept() override {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (qobject_cast<QPlainTextEdit*>(focusWidget())) return QDialog::keyPressEvent(e);
            int id = IDOK;
            if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
                for (auto& [cid, ch] : controls)
                    if (ClientWidget(ch) == b) id = cid;
            PressDlgButton(handle, id);
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (ended) return QDialog::closeEvent(e);
        e->ignore();
        PressDlgButton(handle, IDCANCEL);
    }
};

std::map<int, DialogTemplate>& templates() {
    static std::map<int, DialogTemplate> t;
    return t;
}

DialogWidget* dialogWidget(Handle dialog) {
    WindowRecord* rec = FindWindowRecord(dialog);
    if (!rec || rec->kind != WindowKind::Dialog) return nullptr;
    return static_cast<DialogWidget*>(rec->outer.data());
}

QWidget* control(Handle dialog, int id) {
    DialogWidget* d = dialogWidget(dialog);
    if (!d) return nullptr;
    auto it = d->controls.find(id);
    return it == d->controls.end() ? nullptr : ClientWidget(it->second);
}

// "&&" shows as "&", a single "&" marks the mnemonic and is not shown.
QString withoutMnemonic(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out.push_back(text[i]);
    }
    return DecodeProgramText(out);
}

// Multi-line fields hand out their lines with CR LF, as the program reads them.
std::string toCrLf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

bool isField(ControlKind k) {
    return k == ControlKind::Edit || k == ControlKind::MultiEdit || k == ControlKind::ComboBox ||
           k == ControlKind::ListBox;
}

void notify(Handle dialog, int id, unsigned code) {
    DialogWidget* d = dialogWidget(dialog);
    if (!d || d->programmatic) return;
    SendMessage(dialog, WM_COMMAND, static_cast<WParam>(static_cast<unsigned>(id) | (code << 16)), 0);
}

// The resource script sets its dialogs in 8-point MS Sans Serif; the
// system's sans serif stands in, at the same size, so that the dialog units
// of the list boxes' tab stops hold the fields written for them.
constexpr int kDialogPointSize = 8;

// A static with tabs heads the list box after it, on a row of its own.
bool isListHeader(const ControlTemplate& c) {
    return c.kind == ControlKind::Static && c.label.find('\t') != std::string::npos;
}

// Rows of a list box and its column headings start this far right of the
// list's inner edge.
constexpr int kRowIndent = 2;

QTextOption tabbedLine(const QList<qreal>& stops) {
    QTextOption layout;
    layout.setTabArray(stops);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

qreal tabbedWidth(const QString& text, const QFont& font, const QList<qreal>& stops) {
    QTextLayout layout(text, font);
    layout.setTextOption(tabbedLine(stops));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0.0;
}

// Draws the tab characters of a row as jumps to the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(QList<qreal> stops, QObject* parent) : QStyledItemDelegate(parent), stops_(std::move(stops)) {}
    // The last column keeps two digits' width clear of the scroll bar.
    int rowWidth(const QString& text, const QFont& font) const {
        return kRowIndent + static_cast<int>(std::ceil(tabbedWidth(text, font, stops_))) +
               QFontMetrics(font).horizontalAdvance(QStringLiteral("00"));
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        painter->save();
        const bool selected = o.state & QStyle::State_Selected;
        painter->setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(o.rect.adjusted(kRowIndent, 0, 0, 0)), text, tabbedLine(stops_));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(rowWidth(index.data().toString(), option.font));
        return size;
    }

private:
    QList<qreal> stops_;
};

// The column headings of a list box: a static whose tabs jump to the tab
// stops of the list after it, counted from where the list's rows begin.
class ListHeader : public QLabel {
public:
    ListHeader(const QString& text, QWidget* parent) : QLabel(text, parent) {}
    QListWidget* list = nullptr;
    QList<qreal> stops;  // set with the list's tab stops

    QSize sizeHint() const override {
        QSize size = QLabel::sizeHint();
        if (list && !stops.isEmpty())
            size.setWidth(list->frameWidth() + kRowIndent +
                          static_cast<int>(std::ceil(tabbedWidth(text(), font(), stops))));
        return size;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!list || stops.isEmpty()) return QLabel::paintEvent(e);
        const int origin =
            list->viewport()->mapTo(window(), QPoint(kRowIndent, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(QRectF(origin, 0, width() - origin, height()), text(), tabbedLine(stops));
    }
};

struct Builder {
    DialogWidget* dlg;
    Handle dialog;
    const DialogTemplate* templ;
    QButtonGroup* radios = nullptr;
    ListHeader* header = nullptr;  // a tabbed static waiting for the list it heads

    QWidget* make(const ControlTemplate& c) {
        QWidget* w = nullptr;
        int id = c.id;
        switch (c.kind) {
            case ControlKind::Static:
            case ControlKind::Unit: {
                QLabel* l = nullptr;
                if (isListHeader(c)) {
                    header = new ListHeader(withoutMnemonic(c.label), dlg);
                    l = header;
                } else {
                    l = new QLabel(withoutMnemonic(c.label), dlg);
                }
                if (c.width > 0) l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('0')) * c.width);
                w = l;
                // A static ends a radio group; a unit stands on a row inside it.
                if (c.kind == ControlKind::Static) radios = nullptr;
                break;
            }
            case ControlKind::Edit: {
                auto* e = new QLineEdit(dlg);
                if (c.width > 0) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * c.width + 12);
                w = e;
                break;
            }
            case ControlKind::MultiEdit: {
                auto* e = new QPlainTextEdit(dlg);
                e->setTabChangesFocus(true);
                w = e;
                break;
            }
            case ControlKind::Button:
            case ControlKind::DefButton: {
                auto* b = new QPushButton(DecodeProgramText(c.label), dlg);
                b->setAutoDefault(false);
                b->setDefault(false);
                Handle h = dialog;
                QObject::connect(b, &QPushButton::clicked, b, [h, id] { PressDlgButton(h, id); });
                w = b;
                break;
            }
            case ControlKind::CheckBox: {
                auto* b = new QCheckBox(DecodeProgramText(c.label), dlg);
                Handle h = dialog;
                QObject::connect(b, &QCheckBox::clicked, b, [h, id] { notify(h, id, 0); });
                w = b;
                break;
            }
            case ControlKind::Radio: {
                auto* b = new QRadioButton(DecodeProgramText(c.label), dlg);
                if (c.group || !radios) radios = new QButtonGroup(dlg);
                radios->addButton(b);
                Handle h = dialog;
                QObject::connect(b, &QRadioButton::clicked, b, [h, id] { notify(h, id, 0); });
                w = b;
                break;
            }
            case ControlKind::GroupBox: w = new QGroupBox(DecodeProgramText(c.label), dlg); break;
            case ControlKind::ListBox: {
                auto* l = new QListWidget(dlg);
                if (header) header->list = l;
                header = nullptr;
                Handle h = dialog;
                QObject::connect(l, &QListWidget::itemSelectionChanged, l, [h, id] { notify(h, id, kSelChange); });
                QObject::connect(l, &QListWidget::itemDoubleClicked, l, [h, id] { notify(h, id, kDblClk); });
                w = l;
                break;
            }
            case ControlKind::ComboBox: {
                auto* cb = new QComboBox(dlg);
                Handle h = dialog;
                QObject::connect(cb, &QComboBox::activated, cb, [h, id] { notify(h, id, kSelChange); });
                w = cb;
                break;
            }
        }
        if (c.disabled) w->setEnabled(false);
        w->setProperty(kTemplateIndexProperty, static_cast<int>(&c - templ->controls.data()));
        if (id >= 0) {
            WindowRecord& rec = AddWindowRecord(WindowKind::Control, dialog);
            rec.outer = w;
            rec.client = w;
            rec.controlId = id;
            rec.created = true;
            dlg->controls[id] = rec.handle;
            dlg->rawText[id] = c.label;
        }
        return w;
    }

    void build() {
        auto* top = new QVBoxLayout(dlg);
        auto* columns = new QHBoxLayout;
        top->addLayout(columns);
        auto* column = new QVBoxLayout;
        columns->addLayout(column);
        auto* form = new QFormLayout;
        column->addLayout(form);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        const auto& cs = templ->controls;
        auto onRow = [&cs](size_t next) {
            return next < cs.size() && (cs[next].kind == ControlKind::Unit || cs[next].beside);
        };
        // The controls that follow on the row, right of the ones placed; a
        // unit keeps its own width, the others share the room.
        auto rowAfter = [&](QWidget* first, int firstStretch, size_t& i) {
            auto* row = new QHBoxLayout;
            row->addWidget(first, firstStretch);
            while (onRow(i + 1)) {
                const ControlTemplate& next = cs[++i];
                row->addWidget(make(next), next.kind == ControlKind::Unit ? 0 : 1);
            }
            return row;
        };
        for (size_t i = 0; i < cs.size(); ++i) {
            const ControlTemplate& c = cs[i];
            if (c.kind == ControlKind::GroupBox) {
                auto* box = static_cast<QGroupBox*>(make(c));
                form = new QFormLayout(box);
                // Tall dialogs stand in columns of group boxes.
                if (c.newColumn) {
                    column->addStretch(1);
                    column = new QVBoxLayout;
                    columns->addLayout(column);
                }
                column->addWidget(box);
                radios = nullptr;
            } else if (c.kind == ControlKind::Button || c.kind == ControlKind::DefButton) {
                buttons->addWidget(make(c));
            } else if (c.kind == ControlKind::Static && !isListHeader(c) && i + 1 < cs.size() &&
                       isField(cs[i + 1].kind) && !cs[i + 1].beside) {
                auto* label = static_cast<QLabel*>(make(c));
                QWidget* field = make(cs[++i]);
                label->setText(DecodeProgramText(c.label));
                label->setBuddy(field);
                if (onRow(i + 1)) form->addRow(label, rowAfter(field, 1, i));
                else form->addRow(label, field);
            } else {
                QWidget* w = make(c);
                if (onRow(i + 1)) form->addRow(rowAfter(w, c.kind == ControlKind::Unit ? 0 : 1, i));
                else form->addRow(w);
            }
        }
        column->addStretch(1);
        top->addLayout(buttons);
    }
};

}  // namespace

// A window manager's title bar shows the caption in bold between the window's
// icon and up to three buttons (minimise, maximise, close), each about a
// title bar's height wide; with less room it cuts the caption ("S...pt").
int CaptionBarWidth(const QWidget* window, const QString& caption) {
    QFont bold = window->font();
    bold.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(bold).horizontalAdvance(caption) + 4 * bar;
}

namespace {

Handle buildDialog(const DialogTemplate& t, Handle owner, DialogProc proc) {
    WindowRecord& rec = AddWindowRecord(WindowKind::Dialog, owner);
    Handle h = rec.handle;
    rec.className = "#32770";
    rec.proc = proc;
    rec.title = t.caption;
    auto* dlg = new DialogWidget(h, t.id, DialogParent(owner));
    dlg->setWindowTitle(DecodeProgramText(t.caption));
    QFont font = dlg->font();
    font.setPointSize(kDialogPointSize);
    dlg->setFont(font);
    rec.outer = dlg;
    rec.client = dlg;
    Builder{dlg, h, &t}.build();
    // The size is known at WM_INITDIALOG, where dialogs centre themselves.
    dlg->adjustSize();
    const int captionWidth = CaptionBarWidth(dlg, dlg->windowTitle());
    if (dlg->width() < captionWidth) dlg->resize(captionWidth, dlg->height());
    if (WindowRecord* r = FindWindowRecord(h)) r->created = true;
    return h;
}

QButtonGroup* groupOf(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b ? b->group() : nullptr;
}

// Exclusive groups refuse to uncheck their checked button; the program sets
// radio states one by one.
void setChecked(QWidget* w, bool on) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || !b->isCheckable()) return;
    QButtonGroup* g = groupOf(b);
    bool exclusive = g && g->exclusive();
    if (exclusive) g->setExclusive(false);
    b->setChecked(on);
    if (exclusive) g->setExclusive(true);
}

}  // namespace

void SetControlText(Handle ctl, const std::string& text) {
    WindowRecord* rec = FindWindowRecord(ctl);
    if (!rec || !rec->client) return;
    QWidget* w = rec->client;
    DialogWidget* d = dialogWidget(rec->parent);
    if (d) {
        d->rawText[rec->controlId] = text;
        d->programmatic = true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(DecodeProgramText(text));
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QString s = DecodeProgramText(text);
        s.remove(QLatin1Char('\r'));
        e->setPlainText(s);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(l->buddy() ? DecodeProgramText(text) : withoutMnemonic(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(DecodeProgramText(text));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(DecodeProgramText(text));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        int i = c->findText(DecodeProgramText(text));
        if (i >= 0) c->setCurrentIndex(i);
    }
    if (d) d->programmatic = false;
}

std::string ControlText(Handle ctl) {
    WindowRecord* rec = FindWindowRecord(ctl);
    if (!rec || !rec->client) return {};
    QWidget* w = rec->client;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return EncodeProgramText(e->text());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return toCrLf(EncodeProgramText(e->toPlainText()));
    if (auto* c = qobject_cast<QComboBox*>(w)) return EncodeProgramText(c->currentText());
    if (qobject_cast<QListWidget*>(w)) return {};
    DialogWidget* d = dialogWidget(rec->parent);
    if (d && d->rawText.count(rec->controlId)) return d->rawText[rec->controlId];
    return {};
}

}  // namespace internal

using namespace internal;

void RegisterDialogTemplate(const DialogTemplate& tmpl) { templates()[tmpl.id] = tmpl; }

std::vector<int> DialogTemplateIds() {
    std::vector<int> ids;
    for (const auto& [id, t] : templates()) ids.push_back(id);
    return ids;
}

const DialogTemplate* FindDialogTemplate(int id) {
    auto it = templates().find(id);
    return it == templates().end() ? nullptr : &it->second;
}

LResult DialogBox(int templateId, Handle owner, DialogProc proc, LParam init) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t) return -1;
    Handle h = buildDialog(*t, owner, proc);
    SendMessage(h, WM_INITDIALOG, 0, init);
    DialogWidget* d = dialogWidget(h);
    bool ranLoop = false;
    if (d && !d->ended) {
        std::function<void(Handle)> action;
        bool answered = false;
        ranLoop = !intercept::internal::TakeDialog(templateId, action, answered);
        if (!ranLoop) {
            if (answered && action) action(h);
            // An answer that left the dialog open cancels it.
            if ((d = dialogWidget(h)) && !d->ended) {
                d->ended = true;
                d->result = IDCANCEL;
            }
        } else {
            d->inExec = true;
            d->exec();
            if ((d = dialogWidget(h))) d->inExec = false;
        }
    }
    d = dialogWidget(h);
    LResult result = d ? d->result : static_cast<LResult>(IDCANCEL);
    // A dialog that ran no event loop of its own has no handler of its own
    // on the stack: it goes now, not at the next event loop, which a test or
    // a fuzz run never reaches (each one kept its widgets, about 480 kB).
    QPointer<QWidget> widget = ranLoop ? nullptr : d;
    DestroyWindow(h);
    delete widget.data();
    return result;
}

Handle CreateDialog(int templateId, Handle owner, DialogProc proc, LParam init) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t) return 0;
    Handle h = buildDialog(*t, owner, proc);
    if (DialogWidget* d = dialogWidget(h)) d->setModal(false);
    SendMessage(h, WM_INITDIALOG, 0, init);
    if (DialogWidget* d = dialogWidget(h); d && !d->ended) d->show();
    return IsWindow(h) ? h : 0;
}

bool EndDialog(Handle dialog, LResult result) {
    DialogWidget* d = dialogWidget(dialog);
    if (!d) return false;
    d->ended = true;
    d->result = result;
    if (d->inExec) d->done(0);
    else d->hide();
    return true;
}

int DialogTemplateId(Handle dialog) {
    DialogWidget* d = dialogWidget(dialog);
    return d ? d->templateId : 0;
}

Handle GetDlgItem(Handle dialog, int id) {
    DialogWidget* d = dialogWidget(dialog);
    if (!d) return 0;
    auto it = d->controls.find(id);
    return it == d->controls.end() ? 0 : it->second;
}

bool SetDlgItemText(Handle dialog, int id, const std::string& text) {
    Handle ctl = GetDlgItem(dialog, id);
    if (!ctl) return false;
    SetControlText(ctl, text);
    return true;
}

std::string GetDlgItemText(Handle dialog, int id, int maxLength) {
    Handle ctl = GetDlgItem(dialog, id);
    if (!ctl || maxLength <= 0) return {};
    std::string text = ControlText(ctl);
    if (text.size() > static_cast<size_t>(maxLength - 1)) text.resize(static_cast<size_t>(maxLength - 1));
    return text;
}

bool CheckDlgButton(Handle dialog, int id, int state) {
    QWidget* w = control(dialog, id);
    if (!qobject_cast<QAbstractButton*>(w)) return false;
    setChecked(w, state != BST_UNCHECKED);
    return true;
}

int IsDlgButtonChecked(Handle dialog, int id) {
    auto* b = qobject_cast<QAbstractButton*>(control(dialog, id));
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

bool CheckRadioButton(Handle dialog, int firstId, int lastId, int checkId) {
    if (!dialogWidget(dialog)) return false;
    for (int id = firstId; id <= lastId; ++id)
        if (QWidget* w = control(dialog, id)) setChecked(w, id == checkId);
    return true;
}

bool EnableDlgItem(Handle dialog, int id, bool enable) {
    QWidget* w = control(dialog, id);
    if (!w) return false;
    w->setEnabled(enable);
    return true;
}

bool IsDlgItemEnabled(Handle dialog, int id) {
    QWidget* w = control(dialog, id);
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

bool SetDlgItemFocus(Handle dialog, int id) {
    QWidget* w = control(dialog, id);
    if (!w) return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {
template <typename ListFn, typename ComboFn>
auto withList(Handle dialog, int id, ListFn onList, ComboFn onCombo, decltype(onList(nullptr)) none) {
    QWidget* w = control(dialog, id);
    DialogWidget* d = dialogWidget(dialog);
    if (d) d->programmatic = true;
    auto result = none;
    if (auto* l = qobject_cast<QListWidget*>(w)) result = onList(l);
    else if (auto* c = qobject_cast<QComboBox*>(w)) result = onCombo(c);
    if (d) d->programmatic = false;
    return result;
}
}  // namespace

bool ListBoxSetTabStops(Handle dialog, int id, const std::vector<int>& stops) {
    auto* l = qobject_cast<QListWidget*>(control(dialog, id));
    if (!l) return false;
    // A dialog unit across is a quarter of the dialog font's average
    // character width, which Windows takes over the 52 letters, rounded.
    const QFontMetrics metrics(l->window()->font());
    const int average =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    QList<qreal> pixels;
    for (int stop : stops) pixels.append(std::round(stop * average / 4.0));
    l->setItemDelegate(new TabStopDelegate(pixels, l));
    for (QLabel* label : l->window()->findChildren<QLabel*>())
        if (auto* header = dynamic_cast<ListHeader*>(label); header && header->list == l) {
            header->stops = pixels;
            header->updateGeometry();
            header->update();
        }
    return true;
}

int ListBoxAddString(Handle dialog, int id, const std::string& text) {
    QString s = DecodeProgramText(text);
    // A list with tab stops is made wide enough for its rows.
    if (auto* l = qobject_cast<QListWidget*>(control(dialog, id)))
        if (auto* tabs = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) {
            const int need = tabs->rowWidth(s, l->font()) + 2 * l->frameWidth() +
                             l->verticalScrollBar()->sizeHint().width();
            if (need > l->minimumWidth()) {
                l->setMinimumWidth(need);
                // The group box around the list and then the dialog grow at once.
                for (QWidget* w = l->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
                    if (QLayout* layout = w->layout()) layout->activate();
            }
        }
    return withList(
        dialog, id, [&](QListWidget* l) { l->addItem(s); return l->count() - 1; },
        [&](QComboBox* c) { c->addItem(s); return c->count() - 1; }, -1);
}

void ListBoxReset(Handle dialog, int id) {
    withList(
        dialog, id, [](QListWidget* l) { l->clear(); return 0; }, [](QComboBox* c) { c->clear(); return 0; }, 0);
}

int ListBoxCount(Handle dialog, int id) {
    return withList(
        dialog, id, [](QListWidget* l) { return l->count(); }, [](QComboBox* c) { return c->count(); }, 0);
}

std::string ListBoxText(Handle dialog, int id, int index) {
    return withList(
        dialog, id,
        [&](QListWidget* l) { return l->item(index) ? EncodeProgramText(l->item(index)->text()) : std::string(); },
        [&](QComboBox* c) { return index >= 0 && index < c->count() ? EncodeProgramText(c->itemText(index)) : std::string(); },
        std::string());
}

int ListBoxGetCurSel(Handle dialog, int id) {
    return withList(
        dialog, id,
        [](QListWidget* l) {
            auto sel = l->selectedItems();
            return sel.isEmpty() ? -1 : l->row(sel.first());
        },
        [](QComboBox* c) { return c->currentIndex(); }, -1);
}

bool ListBoxSetCurSel(Handle dialog, int id, int index) {
    return withList(
        dialog, id,
        [&](QListWidget* l) {
            if (index < 0 || index >= l->count()) {
                l->clearSelection();
                return index < 0;
            }
            l->setCurrentRow(index);
            return true;
        },
        [&](QComboBox* c) {
            if (index >= c->count()) return false;
            c->setCurrentIndex(index);
            return true;
        },
        false);
}

void PressDlgButton(Handle dialog, int id) {
    if (!dialogWidget(dialog)) return;
    // Check boxes and radio buttons change as a click would change them.
    if (QWidget* w = control(dialog, id)) {
        if (auto* cb = qobject_cast<QCheckBox*>(w)) setChecked(cb, !cb->isChecked());
        else if (auto* rb = qobject_cast<QRadioButton*>(w)) rb->setChecked(true);
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WParam>(id), 0);
}

}  // namespace platform
