#include "shell/DialogRefusal.h"

namespace shell::win {
namespace {

thread_local DialogRefusal *current = nullptr;
thread_local int *refusedCount = nullptr;

LRESULT CALLBACK refuseWindows(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        if (refusedCount)
            ++*refusedCount;
        return 1; // the window is not made
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

DialogRefusal::DialogRefusal()
    : hook_(SetWindowsHookExW(WH_CBT, refuseWindows, nullptr, GetCurrentThreadId()))
    , outer_(current)
{
    current = this;
    refusedCount = &refused_;
}

DialogRefusal::~DialogRefusal()
{
    if (hook_)
        UnhookWindowsHookEx(hook_);
    current = outer_;
    refusedCount = outer_ ? &outer_->refused_ : nullptr;
}

} // namespace shell::win
