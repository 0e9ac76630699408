#include "framework/AlignLayout.h"

#include <algorithm>

namespace framework {
namespace {
// A space that the children before have used up leaves the next one no room, not a negative size.
int room(int from, int to)
{
    return std::max(0, to - from);
}
} // namespace

std::vector<TRect> alignedBounds(const TRect &client, const std::vector<AlignedChild> &children)
{
    std::vector<TRect> placed;
    placed.reserve(children.size());
    for (const AlignedChild &child : children)
        placed.push_back(child.bounds);

    int left = client.Left;
    int top = client.Top;
    int right = client.Right();
    int bottom = client.Bottom();
    for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const AlignedChild &child = children[i];
            if (!child.visible || child.align != pass)
                continue;
            const int width = child.bounds.Width;
            const int height = child.bounds.Height;
            switch (pass) {
            case TAlign::alTop:
                placed[i] = {left, top, room(left, right), height};
                top += height;
                break;
            case TAlign::alBottom:
                placed[i] = {left, bottom - height, room(left, right), height};
                bottom -= height;
                break;
            case TAlign::alLeft:
                placed[i] = {left, top, width, room(top, bottom)};
                left += width;
                break;
            case TAlign::alRight:
                placed[i] = {right - width, top, width, room(top, bottom)};
                right -= width;
                break;
            case TAlign::alClient:
                placed[i] = {left, top, room(left, right), room(top, bottom)};
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
    return placed;
}

} // namespace framework
