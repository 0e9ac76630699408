// What a peer does to its own control is not the user's doing: while a QuietScope lives, the
// peer's depth counter is above zero and the control's reports of those changes are not passed
// on one by one. Scopes nest.
#pragma once

namespace framework::win32 {

class QuietScope
{
public:
    explicit QuietScope(int &depth)
        : depth_(depth)
    {
        ++depth_;
    }
    ~QuietScope() { --depth_; }
    QuietScope(const QuietScope &) = delete;
    QuietScope &operator=(const QuietScope &) = delete;

private:
    int &depth_;
};

} // namespace framework::win32
