// OLE is initialised on the GUI thread for as long as the window lives; the shell's folder
// objects on Windows need it. Elsewhere there is nothing to initialise.
#pragma once

namespace sys {

class OleSession
{
public:
    OleSession();
    ~OleSession();
    OleSession(const OleSession &) = delete;
    OleSession &operator=(const OleSession &) = delete;

private:
    [[maybe_unused]] bool initialised_ = false; // Windows: whether OleInitialize took
};

} // namespace sys
