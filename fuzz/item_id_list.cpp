// Item identifier lists read from any bytes: a malformed list is the desktop, a good one reads
// back step by step into the same list, and its parents and steps agree.
#include "FuzzInput.h"

#include "shell/ItemIdList.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A list carries no length of its own: a caller hands over one whose steps lie in memory up
    // to a zero size. So the input's steps are followed as far as they fit, and the list is
    // closed there; what the steps hold (a size below a step's header, odd kinds) stays.
    std::vector<std::uint8_t> wire(data, data + size);
    std::size_t at = 0;
    while (at + 2 <= wire.size()) {
        const std::size_t step = wire[at] | (wire[at + 1] << 8);
        if (step == 0 || at + step > wire.size())
            break;
        at += step < 2 ? 2 : step;
    }
    wire.resize(std::min(at, wire.size()));
    wire.push_back(0);
    wire.push_back(0);
    const shell::ItemIdList id = shell::ItemIdList::fromRaw(reinterpret_cast<const winapi::ITEMIDLIST *>(wire.data()));
    fuzz::check(id.rawSize() <= wire.size());

    shell::ItemIdList rebuilt;
    for (const shell::ItemStep &step : id.steps())
        rebuilt = rebuilt.child(step.kind, step.name);
    fuzz::check(rebuilt == id);
    fuzz::check(id.depth() == id.steps().size());
    if (!id.isDesktop()) {
        fuzz::check(id.startsWith(id.parent()));
        fuzz::check(id.parent().depth() + 1 == id.depth());
        fuzz::check(id.parent().child(id.last().kind, id.last().name) == id);
    }
    const shell::ItemIdList again = shell::ItemIdList::fromRaw(id.raw());
    fuzz::check(again == id);
    return 0;
}
