// TREOR90 driver: opens the two files, runs problem after problem through
// the trial passes, the decisions and the refinements, and prints the run
// summary of each problem.
#include <string>
#include <utility>

#include "platform/fmtio.h"
#include "treor/routines.h"
#include "treor/state.h"
#include "treor/treor.h"

namespace treor {

namespace fmt = platform::fmt;

namespace {

ConsoleSink consoleSink;
InterruptPoll interruptPoll;

// Format 20: the numbers of cells found by the monoclinic and triclinic tests.
void PrintSummary() {
    const State& s = STATE;
    Print("(' NUMBER OF CELLS WITH ',i3,' OR MORE INDEXABLE LINES ')", {s.IQ});
    Print("(' IN MONOCLINIC (020)-TESTS ',i5,' SOLUTIONS ')", {s.NCELLS020});
    Print("(' IN MONOCLINIC DOMINANT ZONE TESTS ',i5,' SOLUTIONS ')", {s.NCELLSMONOZONE});
    Print("(' IN MONOCLINIC GENERAL TESTS ',i5,' SOLUTIONS ')", {s.NCELLSMONOGEN});
    Print("(' IN TRICLINIC TESTS ',i5,' SOLUTIONS ')", {s.NCELLSTRIC});
}

// Second pass of the half-volume mode: the monoclinic tests at the full volume.
void StartSecondVolumePass() {
    State& s = STATE;
    s.VOLMAX = s.VOLFULL;
    s.VOLPASS = 3;
    s.MONOSTAGE = 0;
    s.SELECT = 0;
    s.VOLSTAGE = 2;
    s.SHORT = 1;
    s.SYSTEMCODE = 5;
}

void CloseFiles() {
    fmt::Close(STATE.TRINP);
    fmt::Close(STATE.TROUT);
}

}  // namespace

void SetConsoleSink(ConsoleSink sink) { consoleSink = std::move(sink); }
void SetInterruptPoll(InterruptPoll poll) { interruptPoll = std::move(poll); }

void Print(std::string_view format, std::initializer_list<fmt::Out> values) {
    fmt::Write(STATE.TROUT, format, values);
}

void PrintBaseLineLimits(const char* which, int MH, int MK, int ML, int MS) {
    Print(std::string("(' BASE LINE ") + which + ".(HKL)-MAX=',3i5,' MAX H+K+L=',i5)", {MH, MK, ML, MS});
}

void Console(std::string_view format, std::initializer_list<fmt::Out> values) {
    const std::string text = fmt::Format(format, values);
    if (!consoleSink) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        consoleSink(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

int PollInterruptKey() { return interruptPoll ? interruptPoll() : 0; }

// The letter I in either case asks for the soft interrupt.
bool IsInterruptKey(int key) { return key == 'I' || key == 'i'; }

// One TREOR90 run: the input, then trial passes and refinements until a
// cell ends it or the passes run out; the reason when the run fails.
std::string TreorMain(int& status, int /*owner*/, const std::string& inFile, const std::string& outFile) {
    ResetState();
    State& s = STATE;
    status = kStatusOk;
    Tags TAGUT;
    Tags TAGSAVE;

    if (fmt::Open(s.TRINP, inFile, fmt::Mode::Read) != fmt::Ok) {
        status = kStatusFileError;
        return "Error opening TREOR90 input file";
    }
    if (fmt::Open(s.TROUT, outFile, fmt::Mode::Write) != fmt::Ok) {
        fmt::Close(s.TRINP);
        status = kStatusFileError;
        return "Error opening TREOR90 output file";
    }

    while (true) {
        TreorReadInput(status, TAGUT, TAGSAVE);
        if (status != kStatusOk || s.ENDOFINPUT) break;
        bool trials = true;  // the next step runs a trial pass
        while (true) {
            if (trials) {
                TrialTests(status);
                if (status != kStatusOk) {
                    // The output ends mid-run: its last line says why.
                    if (status == kStatusInterrupted) Print("(' RUN INTERRUPTED BY THE USER (CTRL+I).')");
                    CloseFiles();
                    return {};
                }
            }
            int code = 0;
            while (true) {
                DecideAfterTrials(code);
                if (code == 2 || code == 3) break;
                RefineCell(TAGUT, TAGSAVE);
                if (s.REFINERESULT != 1) break;
            }
            trials = true;
            if (code == 2) continue;
            // The ordinary passes are over: the extra passes of the half-volume mode.
            if (s.SOLUTIONFOUND != 1) {
                if (s.VOLPASS == 2) {
                    StartSecondVolumePass();
                    continue;
                }
                if (s.HALFVOLMODE != 0 && s.TRICSTATE == 1) {
                    s.TRICSTATE = 2;
                    continue;
                }
            }
            if (s.MONO != 0) {
                PrintSummary();
            } else if (s.TRICSTATE != 0 && s.VOLPASS != 2) {
                PrintSummary();
            } else if (s.TRICSTATE != 0) {
                StartSecondVolumePass();
                continue;
            }
            break;
        }
        if (s.CONTINUE <= 0) break;
    }
    CloseFiles();
    return {};
}

}  // namespace treor
