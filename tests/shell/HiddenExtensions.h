// Under Wine, whose prefix is the test run's own, the shell hides file extensions while a
// HiddenExtensions lives (Wine then hides every one). On Windows the user's setting is left
// alone, and active() says false.
#pragma once

#include "WinTempFolder.h"

#include <windows.h>

class HiddenExtensions
{
public:
    HiddenExtensions()
    {
        if (!testsupport::runningUnderWine())
            return;
        DWORD size = sizeof old_;
        hadOld_ = RegGetValueW(HKEY_CURRENT_USER, kKey, L"HideFileExt", RRF_RT_REG_DWORD, nullptr, &old_, &size)
            == ERROR_SUCCESS;
        const DWORD one = 1;
        active_ = RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"HideFileExt", REG_DWORD, &one, sizeof one) == ERROR_SUCCESS;
    }
    ~HiddenExtensions()
    {
        if (active_ && hadOld_)
            RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"HideFileExt", REG_DWORD, &old_, sizeof old_);
        else if (active_)
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"HideFileExt");
    }
    HiddenExtensions(const HiddenExtensions &) = delete;
    HiddenExtensions &operator=(const HiddenExtensions &) = delete;

    bool active() const { return active_; }

private:
    static constexpr const wchar_t *kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
    DWORD old_ = 0;
    bool hadOld_ = false;
    bool active_ = false;
};
