// BUSY for the time a command or a paint runs.
#pragma once

#include "core/state.h"

namespace core {

// Sets BUSY to 1 for as long as the object lives and gives back the value it
// found on every way out, so that an early return or a nested command never
// leaves the flag behind.
class BusyScope {
public:
    BusyScope() : previous_(BUSY) { BUSY = 1; }
    ~BusyScope() { BUSY = previous_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int previous_;
};

}  // namespace core
