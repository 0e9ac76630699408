// The user-dirs reader takes any text: every folder it gives is absolute, with no trailing
// slash but the root's.
#include "FuzzInput.h"

#include "shell/UserDirs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzz::parts(data, size, 2);
    // The home folder as the program gets it: absolute without a trailing slash, or unknown.
    std::string_view home = input[1];
    if (!home.empty() && (home.front() != '/' || (home.size() > 1 && home.back() == '/')))
        home = "/home/user";
    for (const auto &[key, folder] : shell::parseUserDirs(input[0], home)) {
        if (!folder)
            continue;
        fuzz::check(!folder->empty() && folder->front() == '/');
        fuzz::check(*folder == "/" || folder->back() != '/');
    }
    return 0;
}
