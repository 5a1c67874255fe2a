// Global state of the general libraries.
#pragma once

#include <string>

#include "lib/keyword_records.h"
#include "lib/table.h"

namespace lib {

// The keyword-record store: the records of the last loaded file (80-column
// records held without trailing blanks), then the end mark "END".
inline Table<std::string, kDataStoreRecords> DATDAT;

}  // namespace lib
