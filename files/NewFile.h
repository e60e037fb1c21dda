#pragma once

#include <cstddef>
#include <string>

// A file made under a name that nothing in its folder has yet, never over
// what is there: "<stem><extension>", else "<stem> (2)<extension>",
// "<stem> (3)<extension>" and on. The name is taken by the making itself,
// so two writers at once never share one. The bytes are on the disk when
// Write returns; a file that could not be written whole is removed again.
class CNewFile
{
public:
    // How many names are tried before giving up.
    static const int kMaxNames = 1000;

    // The copy-th name, counted from 1: the first is the stem alone.
    static std::string NameFor(const std::string& stem, int copy, const std::string& extension);
    // The full path written, or empty, the failure logged, when no name was
    // free or the bytes could not be written.
    static std::string Write(const std::string& folder, const std::string& stem, const std::string& extension,
                             const void* data, std::size_t size);
};
