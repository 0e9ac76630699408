// Our own wire form: a step is its 16-bit size, a kind byte and the name bytes.
#include "shell/ItemIdListStep.h"

namespace shell {

std::size_t stepOverhead()
{
    return 3;
}

void appendStep(std::string &out, ItemKind kind, std::string_view name)
{
    const std::size_t size = name.size() + stepOverhead();
    out.push_back(static_cast<char>(size & 0xFF));
    out.push_back(static_cast<char>((size >> 8) & 0xFF));
    out.push_back(static_cast<char>(kind));
    out.append(name);
}

ItemStep readStep(const char *step, std::uint16_t cb)
{
    return {static_cast<ItemKind>(step[2]), std::string_view(step + 3, cb - 3u)};
}

} // namespace shell
