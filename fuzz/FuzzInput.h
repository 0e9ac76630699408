// Splits a fuzzer's input into parts at NUL bytes, so that one input can carry several strings
// (the triples of the order checks, a text and its home folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::vector<std::string_view> parts(const std::uint8_t *data, std::size_t size, std::size_t wanted)
{
    std::vector<std::string_view> out;
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    while (out.size() + 1 < wanted) {
        const std::size_t nul = rest.find('\0');
        if (nul == std::string_view::npos)
            break;
        out.push_back(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    out.push_back(rest);
    while (out.size() < wanted)
        out.emplace_back();
    return out;
}

// Stops the run with the fuzzer's crash report when a property does not hold.
inline void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

} // namespace fuzz
