// The shell's own wire form: a step is a SHITEMID, its 16-bit size and data only the folder
// that made it can read. No kind is stored, so every step reads back as ItemKind::Shell.
#include "shell/ItemIdListStep.h"

namespace shell {

std::size_t stepOverhead()
{
    return 2;
}

void appendStep(std::string &out, ItemKind, std::string_view name)
{
    const std::size_t size = name.size() + stepOverhead();
    out.push_back(static_cast<char>(size & 0xFF));
    out.push_back(static_cast<char>((size >> 8) & 0xFF));
    out.append(name);
}

ItemStep readStep(const char *step, std::uint16_t cb)
{
    return {ItemKind::Shell, std::string_view(step + 2, cb - 2u)};
}

} // namespace shell
