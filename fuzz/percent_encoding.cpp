// Escaping keeps every byte: decoding gives the path back, also through a file URL.
#include "FuzzInput.h"

#include "shell/PercentEncoding.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::string encoded = shell::percentEncodePath(bytes);
    fuzz::check(shell::percentDecode(encoded) == std::string(bytes));
    // A path holds no NUL; a URL that escapes one is refused.
    if (!bytes.empty() && bytes.front() == '/' && bytes.find('\0') == std::string_view::npos)
        fuzz::check(shell::pathFromFileUrl(shell::fileUrlFromPath(bytes)) == std::string(bytes));
    // Any text: decoding either fails or gives bytes that escape to a text decoding the same.
    if (const std::optional<std::string> decoded = shell::percentDecode(bytes))
        fuzz::check(shell::percentDecode(shell::percentEncodePath(*decoded)) == decoded);
    (void)shell::pathFromFileUrl(bytes);
    return 0;
}
