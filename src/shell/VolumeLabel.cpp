/*
 * Turns each \xHH escape back into its byte in one left-to-right pass and copies everything else
 * unchanged.
 */
#include "shell/VolumeLabel.h"

#include "shell/PercentEncoding.h"

namespace shell {

std::string decodeUdevEscapes(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hexDigitValue(name[i + 2]) >= 0
            && hexDigitValue(name[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hexDigitValue(name[i + 2]) * 16 + hexDigitValue(name[i + 3])));
            // Moves past the digits, so a decoded backslash starts no new escape: \x5cx20 gives
            // \x20.
            i += 3;
            continue;
        }
        out.push_back(name[i]);
    }
    return out;
}

} // namespace shell
