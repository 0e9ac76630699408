#include "launch/MessageTexts.h"

#include <iterator>

namespace launch {

namespace {
struct NumberedText {
    int number;
    const char *text;
};

// Each text is one piece of a longer error text; see the patterns in CommandLauncher.cpp.
constexpr NumberedText kMessageTexts[] = {
    {23, "Check the command line"},
    {33, "The program is not in a format this system can run"},
    {34, "The program could not be found."},
    {35, "A folder on the way to the program does not exist."},
    {36, "Starting the program failed with error"},
    {37, "for the command line"},
};
} // namespace

std::string messageText(int number)
{
    for (const auto &entry : kMessageTexts) {
        if (entry.number == number)
            return entry.text;
    }
    return {};
}

} // namespace launch
