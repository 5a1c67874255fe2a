// The status bar: a widget of our own with parts at absolute right edges,
// each with its text and border style, and a size grip in the corner.
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt_internal.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace internal {
namespace {

struct Part {
    int right = -1;  // -1: to the bar's edge
    std::string text;
    int style = SBT_BORDERS;
};

// The parts have fixed widths in pixels, made for an 8-point sans
// (11 pixels to the em): "Intensity" gets 43 pixels of a 50-pixel part. The
// desktop's default sans at that size is a little too wide for it, so the
// bar's font is its semi-condensed width (emulated where the face has none).
constexpr int kFontPixels = 11;

QFont statusBarFont(const QFont& base) {
    QFont f = base;
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(kFontPixels);
    f.setStretch(QFont::SemiCondensed);
    return f;
}

class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        setFont(statusBarFont(font()));
    }
    std::vector<Part> parts;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        int left = 0;
        for (const Part& part : parts) {
            int right = part.right < 0 ? width() : std::min(part.right, width());
            QRect r(left, 2, std::max(0, right - left - 2), height() - 3);
            if (!(part.style & SBT_NOBORDERS)) {
                bool raised = part.style & SBT_POPOUT;
                p.setPen(raised ? pal.light().color() : pal.dark().color());
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topLeft(), r.bottomLeft());
                p.setPen(raised ? pal.dark().color() : pal.light().color());
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
            }
            p.setPen(pal.windowText().color());
            p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       DecodeProgramText(part.text));
            left = right;
        }
        // Size grip: three diagonal strokes in the bottom-right corner.
        p.setPen(pal.dark().color());
        for (int k = 4; k <= 12; k += 4) p.drawLine(width() - k, height() - 2, width() - 2, height() - k);
    }
};

StatusBarWidget* barWidget(Handle bar) {
    WindowRecord* rec = FindWindowRecord(bar);
    if (!rec || rec->kind != WindowKind::StatusBar) return nullptr;
    return static_cast<StatusBarWidget*>(rec->outer.data());
}

// Part `part` (from 0) of the bar, or nullptr.
Part* partOf(Handle bar, int part) {
    StatusBarWidget* w = barWidget(bar);
    if (!w || part < 0 || part >= static_cast<int>(w->parts.size())) return nullptr;
    return &w->parts[static_cast<size_t>(part)];
}

}  // namespace
}  // namespace internal

using namespace internal;

Handle CreateStatusBar(Handle parent, const std::string& text) {
    WindowRecord* p = FindWindowRecord(parent);
    if (!p || !p->client) return 0;
    QWidget* host = p->client;
    WindowRecord& rec = AddWindowRecord(WindowKind::StatusBar, parent);
    rec.className = "msctls_statusbar32";
    auto* w = new StatusBarWidget(host);
    int height = w->fontMetrics().height() + 8;
    // Docked at the bottom until its parent moves it.
    w->setGeometry(0, std::max(0, host->height() - height), host->width(), height);
    w->parts.push_back({-1, text, SBT_BORDERS});
    rec.outer = w;
    rec.client = w;
    rec.created = true;
    w->show();
    return rec.handle;
}

void StatusBarSetParts(Handle bar, const std::vector<int>& rightEdges) {
    StatusBarWidget* w = barWidget(bar);
    if (!w) return;
    std::vector<Part> parts(rightEdges.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k < w->parts.size()) parts[k] = w->parts[k];
        parts[k].right = rightEdges[k];
    }
    w->parts = std::move(parts);
    w->update();
}

int StatusBarPartCount(Handle bar) {
    StatusBarWidget* w = barWidget(bar);
    return w ? static_cast<int>(w->parts.size()) : 0;
}

std::vector<int> StatusBarParts(Handle bar) {
    std::vector<int> edges;
    if (StatusBarWidget* w = barWidget(bar))
        for (const Part& p : w->parts) edges.push_back(p.right);
    return edges;
}

void StatusBarSetText(Handle bar, int part, int style, const std::string& text) {
    Part* p = partOf(bar, part);
    if (!p) return;
    p->text = text;
    p->style = style;
    barWidget(bar)->update();
}

std::string StatusBarGetText(Handle bar, int part) {
    const Part* p = partOf(bar, part);
    return p ? p->text : std::string();
}

int StatusBarGetStyle(Handle bar, int part) {
    const Part* p = partOf(bar, part);
    return p ? p->style : 0;
}

}  // namespace platform
