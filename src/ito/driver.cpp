// The ITO driver: one run is every problem of the card file up to the end card.
#include <string>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/strings.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

void closeFiles() {
    fmt::Close(kInputUnit);
    fmt::Close(kOutputUnit);
}

// The eight-character routine names of the test-output sections 1..9.
constexpr const char* kSectionNames[] = {" reader ", " finzon ", " evalu8 ", "  rear  ", " threed ",
                                         "  norm3 ", " refpar ", " refpar2", " untcel "};

}  // namespace

void itonoop() {}

// Sets IPRINT and ITEST for test-output section s and prints its header
// when ntst selects it: s itself, 99 for all, or from ntst / 11 on when ntst >= 20.
void testout(int ntst, int s) {
    State& st = STATE;
    st.ITEST = 0;
    st.IPRINT = st.IPRSAV;
    const bool selected = ntst == s || ntst == 99 || (ntst >= 20 && s >= ntst / 11);
    if (!selected) return;
    st.IPRINT = 1;
    st.ITEST = 1;
    const char* name = s >= 1 && s <= 9 ? kSectionNames[s - 1] : "        ";
    print("('0test output **',i3,' **   mainly from subroutine  **',a8,'**')", {s, name});
}

std::string itomain(int& ierr, int /*hwnd*/, const std::string& infile, const std::string& outfile) {
    STATE = State{};
    State& st = STATE;
    st.ITOINP = kInputUnit;
    ierr = 0;
    st.ITOOUT = kOutputUnit;
    if (fmt::Open(kInputUnit, lib::fieldText(infile), fmt::Mode::Read) != fmt::Ok) {
        ierr = 1;
        return "Error opening ITO input file";
    }
    if (fmt::Open(kOutputUnit, lib::fieldText(outfile), fmt::Mode::Write) != fmt::Ok) {
        fmt::Close(kInputUnit);
        ierr = 1;
        return "Error opening ITO output file";
    }
    st.ITONH = 4;
    int NSTMAX = kStoreRows;
    ZoneStore STORE;  // the driver's zone store, handed to the zone phase

    int nz1 = 0, nz2 = 0, nr = 0, nsolmx = 0, ntst = 0;
    float wmol = 0.0f, dobs = 0.0f, prntmr = 0.0f, prntln = 0.0f;
    std::string reason;
    try {
        for (;;) {
            st.ROSTER.fill(0.0f);
            STORE.fill(0.0f);
            reader(nz1, nz2, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
            if (st.ITOINP == kEndMark) break;
            int LATGIV = 1;
            if (nr < 1) {
                LATGIV = 0;
                zonphase(nz1, nz2, nr, NSTMAX, ntst, STORE);
            }
            latphase(LATGIV, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
        }
    } catch (const CardFailure& failure) {
        ierr = 1;
        // A skipped problem leaves its remaining cards to be read as the next
        // problem, so its reason is the cause of the failure that follows.
        reason = st.SKIPREASON.empty() ? failure.reason : st.SKIPREASON;
        std::string record = "0the run ends here: " + reason;
        lib::LowcaseString(record);  // the report is in lower case
        printText(record);
    }
    closeFiles();
    return reason;
}

}  // namespace ito
