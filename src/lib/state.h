// Global state of the general libraries.
#pragma once

#include <string>

#include "lib/keyword_records.h"
#include "lib/table.h"
#include "platform/win.h"

namespace lib {

// The keyword-record store: the records of the last loaded file (80-column
// records held without trailing blanks), then the end mark "END".
inline Table<std::string, kDataStoreRecords> DATDAT;

// The window that owns the file dialogs: the frame's handle, registered at
// start-up; none before.
inline const platform::Handle* FILEDIALOGOWNER = nullptr;

}  // namespace lib
