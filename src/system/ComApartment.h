// The shell's folder objects on Windows are COM objects, and a thread must be in a COM
// apartment before it may call them. The GUI thread enters one through OleSession; a worker
// thread that lists folders enters one on its first call into the shell layer, here.
// Windows only: nothing on Linux needs COM.
#pragma once

namespace sys {

// Puts the calling thread into a single-threaded apartment unless it is in an apartment
// already (of either kind; then that one is used). An apartment entered here is left by
// leaveComApartment(), which the workers of sys::startWorker call as their work ends. False when
// COM cannot be used on this thread. Cheap after the first call.
bool ensureComApartment();

// Balances what ensureComApartment() did on this thread (nothing when it was not called, or
// failed); a later ensureComApartment() enters again. An apartment the thread had before, such
// as OleSession's, stays.
void leaveComApartment();

} // namespace sys
