// Ownership of identifier lists that the shell allocates.
#pragma once

#include "shell/ShellApi.h"

#include <memory>

namespace shell {

struct CoTaskMemDeleter {
    void operator()(void *p) const { winapi::CoTaskMemFree(p); }
};

// Releases its list when it is replaced or goes.
using IdListPtr = std::unique_ptr<winapi::ITEMIDLIST, CoTaskMemDeleter>;

} // namespace shell
