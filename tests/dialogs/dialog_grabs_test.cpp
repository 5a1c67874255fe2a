// Grabs of dialogs as a person sees them, written next to the test program
// (folder "grabs") and checked by their pixels: the columns of the indexing
// solutions under their headings, and the dialogs whose units and captions
// once stood wrong, opened through their procedures with values in them.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "dialog_layout.h"
#include "dialogs/autosubtract_dialog.h"
#include "dialogs/indexing_dialogs.h"
#include "dialogs/modification_dialogs.h"
#include "dialogs/settings_dialogs.h"
#include "dialogs/single_peak_fit_dialogs.h"
#include "files/state.h"
#include "indexing/state.h"
#include "option_dialog_fixture.h"
#include "peaks/state.h"
#include "window/state.h"

namespace dialogstest {
namespace {

using namespace platform;
namespace ix = indexing;

bool dark(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 3 * 128; }

struct Word {
    int left, right;  // ink columns, inclusive
};

// The words written across a band of rows: runs of inked columns; within a
// word ("11") up to 5 columns stay blank, between two more do (a blank and
// the bearings of the digits either side).
std::vector<Word> wordsIn(const QImage& image, const QRect& band) {
    std::vector<Word> words;
    int lastInk = -100;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool ink = false;
        for (int y = band.top(); y <= band.bottom() && !ink; ++y) ink = dark(image.pixel(x, y));
        if (!ink) continue;
        if (x - lastInk > 6) words.push_back({x, x});
        words.back().right = x;
        lastInk = x;
    }
    return words;
}

// Each column's value stands under its heading: from the heading's first
// column to before the next heading.
void expectColumnsUnderHeadings(Handle dialog, const std::string& png, int rows) {
    QWidget* dlg = laidOut(dialog);
    const QImage image = grabDialog(dialog, png);
    QLabel* header = nullptr;
    for (QLabel* l : dlg->findChildren<QLabel*>())
        if (l->text().contains(QLatin1Char('\t'))) header = l;
    auto* list = qobject_cast<QListWidget*>(internal::ClientWidget(GetDlgItem(dialog, 351)));
    ASSERT_TRUE(header && list);
    const QRect view(list->viewport()->mapTo(dlg, QPoint(0, 0)), list->viewport()->size());
    const QRect headerRect(header->mapTo(dlg, QPoint(0, 0)), header->size());
    const std::vector<Word> headings = wordsIn(image, QRect(view.left(), headerRect.top(), view.width(), headerRect.height()));
    ASSERT_EQ(headings.size(), 10u) << "No. a b c alpha beta gamma volume FOM NIX";
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(testing::Message() << png << " row " << r + 1);
        QRect row = list->visualItemRect(list->item(r));
        row.translate(view.topLeft());
        const std::vector<Word> values = wordsIn(image, row.intersected(view));
        ASSERT_EQ(values.size(), 10u);
        for (std::size_t k = 0; k < values.size(); ++k) {
            EXPECT_GE(values[k].left, headings[k].left) << "column " << k + 1;
            const int end = k + 1 < headings.size() ? headings[k + 1].left : view.right() + 1;
            EXPECT_LT(values[k].right, end) << "column " << k + 1;
        }
    }
}

class DialogGrabs : public OptionDialog {
protected:
    static void setSolutions(std::initializer_list<std::initializer_list<float>> solutions) {
        int s = 0;
        for (const auto& values : solutions) {
            int v = 1;
            ++s;
            for (float value : values) ix::INDEXSOL(v++, s) = value;
        }
        ix::NSOL = s;
    }
};

TEST_F(DialogGrabs, SolutionColumnsStandUnderTheirHeadings) {
    // TREOR90: the corundum cell and a doubled orthorhombic one, M and the
    // unindexed lines; ITO: a monoclinic and a triclinic lattice, its figure
    // of merit and the indexed lines.
    struct Case {
        const char* png;
        std::initializer_list<std::initializer_list<float>> solutions;
    };
    const Case cases[] = {
        {"solutions_treor90.png",
         {{4.7600f, 4.7600f, 12.9955f, 90.0f, 90.0f, 120.0f, 255.0f, 134.0f, 0.0f},
          {8.2446f, 4.7600f, 12.9955f, 90.0f, 90.0f, 90.0f, 510.0f, 45.0f, 2.0f},
          {16.4892f, 9.5200f, 25.9910f, 90.0f, 90.0f, 90.0f, 4080.1f, 12.0f, 7.0f}}},
        {"solutions_ito.png",
         {{9.8765f, 4.7612f, 12.9987f, 90.0f, 103.456f, 90.0f, 594.3f, 35.2f, 19.0f},
          {5.4321f, 6.1234f, 7.2345f, 89.876f, 95.432f, 101.234f, 229.8f, 12.7f, 17.0f},
          {23.456f, 18.765f, 34.321f, 119.999f, 100.001f, 110.5f, 12345.6f, 999.4f, 20.0f}}},
    };
    for (const Case& c : cases) {
        setSolutions(c.solutions);
        run(350, [] { dialogs::RunIndexingSolutionsDialog(); }, [&c](Handle d) {
            expectColumnsUnderHeadings(d, c.png, 3);
            PressDlgButton(d, IDCANCEL);
        });
    }
}

TEST_F(DialogGrabs, SolutionRowsEndClearOfTheScrollBar) {
    // More rows than the list shows, so that its scroll bar stands beside
    // them; the widest values of each column.
    const float values[] = {23.456f, 18.765f, 34.321f, 119.999f, 100.001f, 110.5f, 12345.6f, 999.4f, 20.0f};
    ix::NSOL = 30;
    for (int s = 1; s <= ix::NSOL; ++s)
        for (int v = 1; v <= 9; ++v) ix::INDEXSOL(v, s) = values[v - 1];
    run(350, [] { dialogs::RunIndexingSolutionsDialog(); }, [](Handle d) {
        QWidget* dlg = laidOut(d);
        const QImage image = grabDialog(d, "solutions_scrolled.png");
        auto* list = qobject_cast<QListWidget*>(internal::ClientWidget(GetDlgItem(d, 351)));
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->verticalScrollBar()->isVisibleTo(dlg)) << "the list scrolls";
        const QRect view(list->viewport()->mapTo(dlg, QPoint(0, 0)), list->viewport()->size());
        const QRect bar(list->verticalScrollBar()->mapTo(dlg, QPoint(0, 0)), list->verticalScrollBar()->size());
        // A margin of a digit's width at the least between the last column
        // and the scroll bar.
        const int margin = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('0'));
        for (int r = 0; r < 5; ++r) {
            QRect row = list->visualItemRect(list->item(r));
            row.translate(view.topLeft());
            const std::vector<Word> values = wordsIn(image, row.intersected(view));
            ASSERT_EQ(values.size(), 10u) << "row " << r + 1;
            EXPECT_LE(values.back().right + margin, bar.left()) << "row " << r + 1 << ": NIX ends at column "
                                                                << values.back().right << ", the bar begins at "
                                                                << bar.left();
        }
        PressDlgButton(d, IDCANCEL);
    });
}

TEST_F(DialogGrabs, MendedDialogsShowTheirValuesInPlace) {
    core::CWAV(1) = 1.540562f;
    core::LAMBDA2 = 1.544390f;
    core::ALPHA2RATIO = 0.5f;
    files::GRIDSTART = 20.0f;
    files::GRIDSTOP = 150.0f;
    files::GRIDSTEP = 0.02f;
    corrections::ASXLO = 20.0f;
    corrections::ASXHI = 150.0f;
    corrections::ASMAXDEV = 3.0f;
    // A fitted corundum line: position, intensity, widths, shapes, size.
    const float results[] = {25.578f, 123456.7f, 0.081f, 0.084f, 0.087f, 0.512f, 0.634f, 0.756f, 1234.4f};
    for (int k = 1; k <= peaks::kSinglePeakResults; ++k) peaks::SPFRESULT(k) = results[k - 1];
    struct Case {
        int id;
        DialogProc proc;
        const char* png;
        int field;  // a field that must show its value
        const char* shown;
    };
    const Case cases[] = {
        {440, dialogs::DlgProcWavelengths, "wavelengths_440.png", 441, "1.540562"},
        {300, dialogs::DlgProcConvertPattern, "convert_pattern_300.png", 305, ".02"},
        {1175, dialogs::DlgProcAutosubtractOptions, "autosubtract_options_1175.png", 1183, "150"},
        {420, dialogs::DlgProcSinglePeakFitResults, "single_peak_fit_results_420.png", 422, "123456.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        intercept::AnswerDialog(c.id, [&c](Handle d) {
            EXPECT_EQ(GetDlgItemText(d, c.field), c.shown);
            grabDialog(d, c.png);
            for (const std::string& finding : layoutFindings(d, *FindDialogTemplate(c.id))) ADD_FAILURE() << finding;
            PressDlgButton(d, IDCANCEL);
        });
        DialogBox(c.id, window::HWNDFRAME, c.proc);
    }
}

}  // namespace
}  // namespace dialogstest
