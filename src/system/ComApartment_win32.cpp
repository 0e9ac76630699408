#include "system/ComApartment.h"

#include <objbase.h>

namespace sys {
namespace {

// What this thread's first call did; left as it is by the thread's end. A thread-local with a
// destructor would put the C++ runtime's exit-time list in the way: under MinGW its key is
// deleted while the process exits, and a worker ending at that moment deadlocks with it in
// winpthreads, so the process never ends.
struct ThreadApartment {
    bool asked = false;
    HRESULT result = E_FAIL;
};
thread_local ThreadApartment apartment;

} // namespace

bool ensureComApartment()
{
    if (!apartment.asked) {
        apartment.result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        apartment.asked = true;
    }
    // RPC_E_CHANGED_MODE: the thread is in a multi-threaded apartment, which serves as well.
    return SUCCEEDED(apartment.result) || apartment.result == RPC_E_CHANGED_MODE;
}

void leaveComApartment()
{
    if (apartment.asked && SUCCEEDED(apartment.result)) // S_FALSE too: it counts as one more initialisation
        CoUninitialize();
    apartment = {};
}

} // namespace sys
