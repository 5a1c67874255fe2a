// Result flags shared by the option dialogs.
#pragma once

namespace dialogs {

inline int DLGOK = 0;     // last dialog's result: 1 OK, 0 Cancel, 2 the extra button
inline int FORMATOK = 0;  // the Pattern Format dialog was confirmed

// The start value of the dialogs' result.
inline void ResetStartValues() {
    DLGOK = 0;
}

}  // namespace dialogs
