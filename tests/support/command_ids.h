// The tests' own copy of the program's command-id range, written out so that
// the tests check the numbers independently of the program's id table.
#pragma once

namespace testsupport {

inline constexpr int kFirstCommandId = 211;  // the first recent-file item
inline constexpr int kLastCommandId = 1410;  // "Lp-corrections"
inline constexpr int kFirstRecentFileId = 211;

}  // namespace testsupport
