// One multiple-peak fit as a user makes it, for tools/multi_peak_scan.py:
// the program started offscreen, a pattern opened through its menu (or laid
// on a grid), a peak list from the menu's Peak Search or given, and Fit All
// Peaks through the menu, once or twice; then what the run left in the
// globals (boxes, cycle text, laws, background store, peak list, column 4)
// written as text for the scan to check. Only menu commands and the global
// tables are used, so that the same source builds against older and newer
// trees alike.
//
//   multi_peak_scan_driver <job file> <result file>
//
// Job lines, in this order: "open <menu id> <file>" or "grid <first> <step>
// <n> <counts file>"; optional "ratio <ALPHA2RATIO>" and "window <lo> <hi>";
// "search <smoothing> <sigma>" or "list <positions...>"; "fit <width mode>
// <shape mode> <background terms> <STARTW> <STARTG1>"; optional "again".
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/main_program.h"
#include "app/startup.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/paint_dispatcher.h"
#include "display/state.h"
#include "peaks/peak_list_setup.h"
#include "peaks/state.h"
#include "platform/intercept.h"
#include "platform/system.h"
#include "platform/win.h"
#include "window/console.h"
#include "window/startup.h"
#include "window/state.h"

namespace {

using peaks::PEAKS;

void noPlot(platform::Handle) {}

float gridPoint(int i) { return core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1); }

void menu(int id) { app::DispatchMenuCommand(id); }

std::string g(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

bool layGrid(float first, float step, int n, const std::string& countsFile) {
    std::ifstream in(countsFile);
    if (!in || n < 2 || n > core::kPoints) return false;
    core::CMIN(1) = first;
    core::CDIF(1) = step;
    core::MSTEP(1) = n;
    core::CMAX(1) = first + static_cast<float>(n - 1) * step;
    for (int i = 1; i <= n; ++i) {
        double v = 0;
        if (!(in >> v)) return false;
        core::PATTERN(1, i) = static_cast<float>(v);
        core::PATTERN(4, i) = 0.0f;
    }
    core::ALPHA2RATIO = 0.0f;
    return true;
}

void listPeaks(const std::vector<float>& positions) {
    peaks::NPEAKS = static_cast<int>(positions.size());
    for (int j = 1; j <= peaks::NPEAKS; ++j) {
        for (int r = 1; r <= peaks::kPeakRows; ++r) PEAKS(r, j) = 0.0f;
        PEAKS(1, j) = positions[static_cast<std::size_t>(j - 1)];
        PEAKS(2, j) = 10.0f;
    }
}

struct Window {
    int first = 0, last = -1;  // grid points of the fit window
};

Window windowPoints() {
    Window w;
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        const float x = gridPoint(i);
        if (x < display::XPLOTLO) continue;
        if (x > display::XPLOTHI) break;
        if (w.first == 0) w.first = i;
        w.last = i;
    }
    return w;
}

void writeRun(std::ostream& out, int run, std::size_t boxesBefore, double ms, const Window& w) {
    out << "run " << run << " " << g(ms) << "\n";
    const auto& boxes = platform::intercept::Boxes();
    for (std::size_t k = boxesBefore; k < boxes.size(); ++k) {
        std::string t = boxes[k].caption + "|" + boxes[k].text;
        for (char& c : t)
            if (c == '\n' || c == '\r') c = ' ';
        out << "box " << t << "\n";
    }
    out << "status " << platform::StatusBarGetText(window::HWNDSTATUS, 1) << "\n";
    out << "peakpar";
    for (int k = 1; k <= peaks::kProfileParams; ++k) out << " " << g(peaks::PEAKPAR(k));
    out << "\nbkg " << corrections::BKGNTERMS << " " << g(corrections::BKGMIN2TH) << " " << g(corrections::BKGMAX2TH);
    for (int k = 1; k <= peaks::kBackgroundTerms; ++k) out << " " << g(peaks::BKGPAR(k));
    out << "\npeaks " << peaks::NPEAKS << "\n";
    for (int u = 1; u <= peaks::NPEAKS; ++u) {
        out << "pk";
        for (int r = 1; r <= 6; ++r) out << " " << g(PEAKS(r, u));
        out << "\n";
    }
    out << "col4";
    for (int i = w.first; i <= w.last && w.first > 0; ++i) out << " " << g(core::PATTERN(4, i));
    out << "\nend\n";
}

int runJob(const std::string& jobFile, std::ostream& out) {
    std::ifstream job(jobFile);
    if (!job) return 2;
    bool windowGiven = false, again = false;
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(job, line)) lines.push_back(line);
    // The load comes first: opening a pattern resets every option to its start value.
    for (const std::string& l : lines) {
        std::istringstream s(l);
        std::string key;
        s >> key;
        if (key == "open") {
            int id = 0;
            std::string path;
            s >> id >> std::ws;
            std::getline(s, path);
            platform::intercept::AnswerOpenFile(path);
            menu(id);
            if (core::MSTEP(1) < 2) {
                out << "load failed\n";
                return 0;
            }
        } else if (key == "grid") {
            float first = 0, step = 0;
            int n = 0;
            std::string counts;
            s >> first >> step >> n >> counts;
            if (!layGrid(first, step, n, counts)) {
                out << "load failed\n";
                return 0;
            }
        } else if (key == "ratio") {
            s >> core::ALPHA2RATIO;
        } else if (key == "window") {
            s >> display::XPLOTLO >> display::XPLOTHI;
            windowGiven = true;
        } else if (key == "search") {
            if (!windowGiven) {
                display::XPLOTLO = core::CMIN(1);
                display::XPLOTHI = gridPoint(core::MSTEP(1));  // as the pattern plot publishes it
                windowGiven = true;
            }
            s >> peaks::SRCHSMOOTH >> peaks::SRCHSIGMA;
            menu(626);
        } else if (key == "list") {
            std::vector<float> positions;
            float p = 0;
            while (s >> p) positions.push_back(p);
            listPeaks(positions);
        } else if (key == "fit") {
            peaks::MPFITMODE = 2;
            s >> peaks::IFWHMMODE >> peaks::ISHAPEMODE >> peaks::MPCHEBORDER >> peaks::STARTW >> peaks::STARTG1;
        } else if (key == "again") {
            again = true;
        }
    }
    if (!windowGiven) {
        display::XPLOTLO = core::CMIN(1);
        display::XPLOTHI = gridPoint(core::MSTEP(1));  // as the pattern plot publishes it
    }
    const Window w = windowPoints();
    out << "lambda " << g(core::LAMBDA1) << " " << g(core::LAMBDA2) << " " << g(core::ALPHA2RATIO) << "\n";
    out << "window " << g(display::XPLOTLO) << " " << g(display::XPLOTHI) << " " << (w.first > 0 ? w.last - w.first + 1 : 0)
        << "\n";
    for (int i = w.first; i <= w.last && w.first > 0; ++i) out << "pt " << g(gridPoint(i)) << " " << g(core::PATTERN(1, i)) << "\n";
    // The list as the fit will take it: the set-up is the fit's own first step.
    peaks::SetUpPeakListForFit();
    out << "start";
    for (int u = 1; u <= peaks::NPEAKS; ++u)
        if (PEAKS(1, u) > display::XPLOTLO && PEAKS(1, u) < display::XPLOTHI)
            out << " " << g(PEAKS(1, u)) << " " << g(PEAKS(2, u));
    out << "\n";
    for (int run = 1; run <= (again ? 2 : 1); ++run) {
        for (int i = w.first; i <= w.last && w.first > 0; ++i) core::PATTERN(4, i) = -1.0f;
        const std::size_t before = platform::intercept::Boxes().size();
        const auto t0 = std::chrono::steady_clock::now();
        menu(683);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        writeRun(out, run, before, ms, w);
        out.flush();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <job file> <result file>\n", argv[0]);
        return 2;
    }
    const std::string jobFile = std::filesystem::absolute(argv[1]).string();
    const std::string resultFile = std::filesystem::absolute(argv[2]).string();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The ini file and every relative file name go to a folder of this run.
    char folderName[] = "/tmp/multi_peak_scan_XXXXXX";
    if (!mkdtemp(folderName)) return 2;
    const std::string folder = folderName;
    std::filesystem::current_path(folder);
    platform::InitPlatform(argc, argv);
    platform::intercept::On();
    platform::intercept::SetFailureHandler([](const std::string&) {});  // boxes are recorded and answered
    display::PlotPainters().patternPlot = &noPlot;
    int status = 2;
    if (app::StartWindowEnvironment() == window::kStarted) {
        window::HookPumpMessages();
        app::RunMainProgramSteps();
        window::HookPumpMessages();
        std::ofstream out(resultFile);
        status = runJob(jobFile, out);
        if (platform::IsWindow(window::HWNDFRAME)) platform::DestroyWindow(window::HWNDFRAME);
        window::HookPumpMessages();
    }
    platform::EndPlatform();
    std::filesystem::current_path("/tmp");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
