// Start values for global tables: a table filled with one value, or with a
// list of values from element 1 on (the rest value-initialised).
#pragma once

#include <cstddef>
#include <initializer_list>

#include "lib/table.h"

namespace lib {

template <typename TableType, typename T>
TableType FilledTable(const T& value) {
    TableType t;
    t.fill(value);
    return t;
}

template <typename T, std::size_t N>
Table<T, N> TableOf(std::initializer_list<T> values) {
    Table<T, N> t;
    t.fill(T{});
    long i = 1;
    for (const T& v : values) {
        if (i > static_cast<long>(N)) break;
        t(i++) = v;
    }
    return t;
}

}  // namespace lib
