// Fixed-size global tables indexed from 1, as the program's formulas are written.
//
//   lib::Table<float, 20000> V;        V(1) .. V(20000)
//   lib::Table<float, 9, 20000> P;     P(k, i), k = 1..9, i = 1..20000
//
// Storage is column-major in the first index (P(k, i) and P(k + 1, i) are
// neighbours), matching the layout the program's files and matrices assume.
// Indices are checked when MORVANE_TABLE_CHECKS is defined, which the build
// does in every build type, Release included (the CMake option of that name,
// on unless turned off); an index out of range aborts with the table's
// extents.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace lib {

[[noreturn]] inline void tableIndexError(long index, long extent, int dim) {
    std::fprintf(stderr, "table index %ld out of range 1..%ld (dimension %d)\n", index, extent, dim);
    std::abort();
}

inline void checkTableIndex([[maybe_unused]] long index, [[maybe_unused]] long extent,
                            [[maybe_unused]] int dim) {
#ifdef MORVANE_TABLE_CHECKS
    if (index < 1 || index > extent) tableIndexError(index, extent, dim);
#endif
}

template <typename T, std::size_t... Extents>
class Table;

// One-dimensional table, T(1) .. T(N).
template <typename T, std::size_t N>
class Table<T, N> {
public:
    static constexpr std::size_t size = N;
    Table() : data_(std::make_unique<T[]>(N)) {}
    Table(const Table& other) : Table() { *this = other; }
    Table& operator=(const Table& other) {
        std::copy(other.data_.get(), other.data_.get() + N, data_.get());
        return *this;
    }
    T& operator()(long i) {
        checkTableIndex(i, N, 1);
        return data_[i - 1];
    }
    const T& operator()(long i) const {
        checkTableIndex(i, N, 1);
        return data_[i - 1];
    }
    void fill(const T& v) { std::fill(data_.get(), data_.get() + N, v); }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }

private:
    std::unique_ptr<T[]> data_;  // on the heap: several tables are megabytes
};

// Two-dimensional table, T(k, i) with k = 1..N1 varying fastest.
template <typename T, std::size_t N1, std::size_t N2>
class Table<T, N1, N2> {
public:
    static constexpr std::size_t rows = N1;
    static constexpr std::size_t cols = N2;
    Table() : data_(std::make_unique<T[]>(N1 * N2)) {}
    Table(const Table& other) : Table() { *this = other; }
    Table& operator=(const Table& other) {
        std::copy(other.data_.get(), other.data_.get() + N1 * N2, data_.get());
        return *this;
    }
    T& operator()(long k, long i) {
        checkTableIndex(k, N1, 1);
        checkTableIndex(i, N2, 2);
        return data_[(k - 1) + N1 * (i - 1)];
    }
    const T& operator()(long k, long i) const {
        checkTableIndex(k, N1, 1);
        checkTableIndex(i, N2, 2);
        return data_[(k - 1) + N1 * (i - 1)];
    }
    void fill(const T& v) { std::fill(data_.get(), data_.get() + N1 * N2, v); }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }

private:
    std::unique_ptr<T[]> data_;
};

// Three-dimensional table, T(a, b, c) with a varying fastest.
template <typename T, std::size_t N1, std::size_t N2, std::size_t N3>
class Table<T, N1, N2, N3> {
public:
    Table() : data_(std::make_unique<T[]>(N1 * N2 * N3)) {}
    Table(const Table& other) : Table() { *this = other; }
    Table& operator=(const Table& other) {
        std::copy(other.data_.get(), other.data_.get() + N1 * N2 * N3, data_.get());
        return *this;
    }
    T& operator()(long a, long b, long c) {
        checkTableIndex(a, N1, 1);
        checkTableIndex(b, N2, 2);
        checkTableIndex(c, N3, 3);
        return data_[(a - 1) + N1 * ((b - 1) + N2 * (c - 1))];
    }
    const T& operator()(long a, long b, long c) const {
        checkTableIndex(a, N1, 1);
        checkTableIndex(b, N2, 2);
        checkTableIndex(c, N3, 3);
        return data_[(a - 1) + N1 * ((b - 1) + N2 * (c - 1))];
    }
    void fill(const T& v) { std::fill(data_.get(), data_.get() + N1 * N2 * N3, v); }
    T* data() { return data_.get(); }

private:
    std::unique_ptr<T[]> data_;
};

}  // namespace lib
