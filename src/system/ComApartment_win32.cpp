#include "system/ComApartment.h"

#include <objbase.h>

namespace sys {
namespace {

// One per thread, made on the thread's first call; its end leaves the apartment again, so
// every successful initialisation is balanced on the thread that made it.
struct ThreadApartment {
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    ~ThreadApartment()
    {
        if (SUCCEEDED(result)) // S_FALSE too: it counts as one more initialisation
            CoUninitialize();
    }
};

} // namespace

bool ensureComApartment()
{
    thread_local ThreadApartment apartment;
    // RPC_E_CHANGED_MODE: the thread is in a multi-threaded apartment, which serves as well.
    return SUCCEEDED(apartment.result) || apartment.result == RPC_E_CHANGED_MODE;
}

} // namespace sys
