// The widths of the file list's columns while the program runs. Each folder brings its own
// columns, each with a width to start at; a column the user has given a width keeps it wherever
// a column of the same title shows again, in the next folder and on coming back, until the
// program ends. Widths are in logical pixels (96 DPI), titles in the system's 8-bit text.
//
// A backend calls shownBefore() with the widths its columns have on screen just before it puts
// up another folder's columns, and widthsFor() for the widths to give the new ones. A width on
// screen that differs from the one widthsFor() gave that column is the user's (a drag of the
// divider, a double-click on it, a width restored after a re-read); one that is still the given
// width leaves what was kept for its title as it was.
//
// Edge cases: shown widths for fewer or more columns than were given count for those that pair
// up and ignore the rest; a shown width below 0 is one the backend cannot tell (a last column
// stretched to the view's edge) and changes nothing; 0 is kept as the user's (a column dragged
// shut stays shut); of two columns of one title the later one's width is kept; a new column
// without a start width starts at 0.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace framework {

class ColumnWidths
{
public:
    void shownBefore(const std::vector<int> &shown);
    std::vector<int> widthsFor(const std::vector<std::string> &titles, const std::vector<int> &startWidths);

private:
    std::vector<std::string> titles_; // of the columns widthsFor() last gave widths
    std::vector<int> given_;
    std::map<std::string, int> users_;
};

} // namespace framework
