#include "framework/ColumnWidths.h"

#include <algorithm>

namespace framework {

void ColumnWidths::shownBefore(const std::vector<int> &shown)
{
    const std::size_t paired = std::min({shown.size(), titles_.size(), given_.size()});
    for (std::size_t i = 0; i < paired; ++i) {
        if (shown[i] >= 0 && shown[i] != given_[i])
            users_[titles_[i]] = shown[i];
    }
}

std::vector<int> ColumnWidths::widthsFor(const std::vector<std::string> &titles, const std::vector<int> &startWidths)
{
    std::vector<int> widths(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const auto user = users_.find(titles[i]);
        if (user != users_.end())
            widths[i] = user->second;
        else
            widths[i] = i < startWidths.size() ? startWidths[i] : 0;
    }
    titles_ = titles;
    given_ = widths;
    return widths;
}

} // namespace framework
