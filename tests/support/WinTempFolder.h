// A fresh folder under the system's temporary folder (GetTempPathW; under Wine inside the
// private prefix) that Windows tests fill with what they need and that goes with the test.
// Paths and names are UTF-8, relative parts use '\'.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

class WinTempFolder
{
public:
    WinTempFolder();
    explicit WinTempFolder(const std::string &parent); // a fresh folder below parent instead
    ~WinTempFolder(); // removes everything in it
    WinTempFolder(const WinTempFolder &) = delete;
    WinTempFolder &operator=(const WinTempFolder &) = delete;

    const std::string &root() const { return root_; }
    std::string path(std::string_view relative) const; // root + '\' + relative

    void mkdir(std::string_view relative) const;                                // with parents
    void write(std::string_view relative, std::string_view content = {}) const; // replaces
    void hide(std::string_view relative) const;                                 // the hidden attribute
    // Sets a file's or folder's last-write time that many seconds into the past, so that a change
    // made next stands apart from it without waiting for the clock.
    void setWriteTimeBack(std::string_view relative, int seconds) const;
    bool exists(std::string_view relative) const;
    std::string read(std::string_view relative) const; // "" when missing

private:
    std::string root_;
};

// Whether the program runs under Wine, where some answers differ from Windows'.
bool runningUnderWine();

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view text);

} // namespace testsupport
