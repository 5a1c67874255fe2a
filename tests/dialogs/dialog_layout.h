// What a person checks in an open dialog: no control covers another, every
// text fits its control at the dialog font, a unit stands right of its field
// on the field's row, and the caption fits the title bar. Each finding is one
// line naming the dialog and the controls; no line means the dialog passes.
// The grabs of the dialogs go to a folder next to the test program.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/qt_internal.h"
#include "platform/win.h"
#include "platform/text_codec.h"

namespace dialogstest {

struct PlacedControl {
    std::size_t index = 0;  // in the template
    const platform::ControlTemplate* control = nullptr;
    QWidget* widget = nullptr;
    QRect rect;  // in the dialog's coordinates
};

// The dialog laid out as it opens, and each template control's place in it.
inline QWidget* laidOut(platform::Handle dialog) {
    QWidget* dlg = platform::internal::ClientWidget(dialog);
    dlg->layout()->activate();
    return dlg;
}

inline std::vector<PlacedControl> placedControls(QWidget* dlg, const platform::DialogTemplate& t) {
    std::vector<PlacedControl> placed;
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
        const QVariant index = w->property(platform::internal::kTemplateIndexProperty);
        if (!index.isValid()) continue;
        const auto k = static_cast<std::size_t>(index.toInt());
        if (k >= t.controls.size()) continue;
        placed.push_back({k, &t.controls[k], w, QRect(w->mapTo(dlg, QPoint(0, 0)), w->size())});
    }
    return placed;
}

inline std::string describe(const platform::DialogTemplate& t, const PlacedControl& p) {
    std::string name = p.control->id >= 0 ? std::to_string(p.control->id) : "#" + std::to_string(p.index);
    return "dialog " + std::to_string(t.id) + " control " + name + " \"" +
           platform::DecodeProgramText(p.control->label).toStdString() + "\"";
}

// A field the user types into, or a static showing a value.
inline bool holdsValue(const platform::ControlTemplate& c) {
    using platform::ControlKind;
    return c.kind == ControlKind::Edit || c.kind == ControlKind::ComboBox ||
           (c.kind == ControlKind::Static && c.id >= 0 && c.label.empty());
}
inline bool isTypedField(const platform::ControlTemplate& c) {
    using platform::ControlKind;
    return c.kind == ControlKind::Edit || c.kind == ControlKind::ComboBox || c.kind == ControlKind::MultiEdit ||
           c.kind == ControlKind::ListBox;
}

// The index of the unit's field, or -1 when the control is no unit: a unit
// control, or a text right after a value that labels no field after it.
inline int fieldOfUnit(const platform::DialogTemplate& t, std::size_t k) {
    const auto& cs = t.controls;
    const platform::ControlTemplate& c = cs[k];
    const bool unitKind = c.kind == platform::ControlKind::Unit;
    const bool trailingText = c.kind == platform::ControlKind::Static && !c.label.empty() && k > 0 &&
                              holdsValue(cs[k - 1]) && !(k + 1 < cs.size() && isTypedField(cs[k + 1]));
    if (!unitKind && !trailingText) return -1;
    for (std::size_t j = k; j-- > 0;)
        if (holdsValue(cs[j])) return static_cast<int>(j);
    return -1;
}

// Title bar: the caption in bold between the window's icon and its three
// buttons, each a bar's height wide.
inline int captionNeeds(const QWidget* window, const QString& caption) {
    QFont bold = window->font();
    bold.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(bold).horizontalAdvance(caption) + 4 * bar;
}

inline std::vector<std::string> layoutFindings(platform::Handle dialog, const platform::DialogTemplate& t) {
    std::vector<std::string> out;
    QWidget* dlg = laidOut(dialog);
    const std::vector<PlacedControl> placed = placedControls(dlg, t);
    const QFontMetrics metrics(dlg->font());
    const QString caption = platform::DecodeProgramText(t.caption);

    if (captionNeeds(dlg, caption) > dlg->width())
        out.push_back("dialog " + std::to_string(t.id) + ": the caption \"" + t.caption + "\" needs more than " +
                      std::to_string(dlg->width()) + " pixels");

    for (std::size_t a = 0; a < placed.size(); ++a)
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            const PlacedControl& p = placed[a];
            const PlacedControl& q = placed[b];
            if (p.widget->isAncestorOf(q.widget) || q.widget->isAncestorOf(p.widget)) continue;  // a group box
            if (p.rect.intersects(q.rect)) out.push_back(describe(t, p) + " overlaps " + describe(t, q));
        }

    for (const PlacedControl& p : placed) {
        QString text;
        int room = p.rect.width();
        if (auto* label = qobject_cast<QLabel*>(p.widget)) {
            text = label->text();
            if (text.contains(QLatin1Char('\t'))) continue;  // list headings stand at the list's tab stops
        } else if (auto* box = qobject_cast<QGroupBox*>(p.widget)) {
            text = box->title();
        } else if (auto* button = qobject_cast<QAbstractButton*>(p.widget)) {
            text = button->text();
            // A check mark or radio circle before the text; a push button's
            // frame and a pixel on either side.
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
                room -= dlg->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button);
            else
                room -= 2 * dlg->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 2;
        }
        if (text.isEmpty()) continue;
        if (metrics.horizontalAdvance(text) > room || metrics.height() > p.rect.height())
            out.push_back(describe(t, p) + ": its text \"" + text.toStdString() + "\" does not fit " +
                          std::to_string(p.rect.width()) + " by " + std::to_string(p.rect.height()) + " pixels");
    }

    for (const PlacedControl& p : placed) {
        const int field = fieldOfUnit(t, p.index);
        if (field < 0) continue;
        const PlacedControl* f = nullptr;
        for (const PlacedControl& q : placed)
            if (q.index == static_cast<std::size_t>(field)) f = &q;
        if (!f) continue;
        const int middle = p.rect.center().y();
        if (p.rect.left() <= f->rect.right() || middle < f->rect.top() || middle > f->rect.bottom())
            out.push_back(describe(t, p) + " is a unit off the row of its field " + describe(t, *f));
    }
    return out;
}

// Where the tests leave their grabs for a person to look at.
inline std::filesystem::path grabFolder() {
    const std::filesystem::path folder = std::filesystem::path(platform::ProgramFileName()).parent_path() / "grabs";
    std::filesystem::create_directories(folder);
    return folder;
}

inline QImage grabDialog(platform::Handle dialog, const std::string& name) {
    QWidget* dlg = laidOut(dialog);
    QImage image = dlg->grab().toImage();
    image.save(QString::fromStdString((grabFolder() / name).string()));
    return image;
}

}  // namespace dialogstest
