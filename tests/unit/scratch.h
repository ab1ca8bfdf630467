// Small fixtures for the tests of files and printing.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "runtime/allocator.h"
#include "runtime/files.h"

inline std::string contents_of(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

inline void create_file(const std::string& name, std::string_view contents) {
    std::ofstream(name, std::ios::binary) << contents;
}

// What the action writes to the file number that it is given.
template <typename Action>
std::string written_by(Action action) {
    const int file = runtime::QOpen("written", "wb");
    action(file);
    runtime::QClose(file);
    return contents_of("written");
}

// The number 1 inside this many pairs of braces.
inline runtime::Owned nested(int depth) {
    runtime::object x = 1;
    while (depth-- > 0) x = runtime::make_sequence({x});
    return runtime::Owned(x);
}
