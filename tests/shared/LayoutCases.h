// Layout figures for every toolkit's tests: the alignment of a panel's children, the form's
// scrolling, and the main window at its designed size and after resizes. Sizes are pixels at
// 96 DPI; rectangles are in the parent's client coordinates.
#pragma once

#include "framework/Types.h"

#include <vector>

namespace sharedcases {

// --- Alignment: a panel of 200 x 100 (its edge leaves 1, 1, 198, 98 inside) with children
// aligned in a mixed order, and one that is not aligned.
struct AlignedChildCase {
    const char *name;
    framework::TAlign align;
    framework::TSize size; // as made; an aligned child keeps its height (top, bottom) or width (left, right)
};
inline const std::vector<AlignedChildCase> kAlignedChildren = {
    {"top1", framework::TAlign::alTop, {0, 10}},     {"bottom1", framework::TAlign::alBottom, {0, 20}},
    {"left1", framework::TAlign::alLeft, {30, 0}},   {"top2", framework::TAlign::alTop, {0, 5}},
    {"right1", framework::TAlign::alRight, {40, 0}}, {"left2", framework::TAlign::alLeft, {15, 0}},
    {"client", framework::TAlign::alClient, {0, 0}},
};
inline constexpr framework::TSize kAlignPanel{200, 100};
inline constexpr framework::TRect kLooseChild{50, 50, 7, 7};

struct PlacedCase {
    const char *name;
    framework::TRect bounds;
};
// Each kind in the order of aligning, inside the panel's edge.
inline const std::vector<PlacedCase> kAlignedAt200x100 = {
    {"top1", {1, 1, 198, 10}},   {"top2", {1, 11, 198, 5}},    {"bottom1", {1, 79, 198, 20}},
    {"left1", {1, 16, 30, 63}},  {"left2", {31, 16, 15, 63}},  {"right1", {159, 16, 40, 63}},
    {"client", {46, 16, 113, 63}}, {"loose", {50, 50, 7, 7}},
};
// The panel grown to 300 x 120.
inline constexpr framework::TSize kAlignPanelGrown{300, 120};
inline const std::vector<PlacedCase> kAlignedAt300x120 = {
    {"bottom1", {1, 99, 298, 20}},
    {"client", {46, 16, 213, 83}},
};
// Then top1 hidden: the others move up.
inline const std::vector<PlacedCase> kAlignedTop1Hidden = {
    {"top2", {1, 1, 298, 5}},
    {"client", {46, 6, 213, 93}},
};
// Then top1 shown again.
inline const std::vector<PlacedCase> kAlignedTop1Shown = {
    {"top2", {1, 11, 298, 5}},
};
// Then left1 given a width of 60 (and a height of 10, which its alignment overrides), as a
// splitter sets it: its neighbours move over.
inline constexpr framework::TSize kLeft1Resized{60, 10};
inline const std::vector<PlacedCase> kAlignedLeft1Wider = {
    {"left1", {1, 16, 60, 83}},
    {"left2", {61, 16, 15, 83}},
    {"client", {76, 16, 183, 83}},
};

// --- The form's content: a bar of 49 at the top and a footer of 50 at the bottom, minimum
// content height 99. Below it the content scrolls vertically; it never scrolls horizontally.
inline constexpr int kContentMinimumHeight = 99;
inline constexpr int kContentTopBar = 49;
inline constexpr int kContentFooter = 50;
struct ScrollCase {
    framework::TSize clientSize;
    bool scrollsVertically;
};
inline const std::vector<ScrollCase> kFormScrollCases = {
    {{300, 200}, false}, {{300, 99}, false}, {{300, 98}, true},
    {{300, 40}, true},   {{20, 40}, true},   {{860, 446}, false},
};

// --- The main window (TForm1), by the controls' names.
inline constexpr framework::TSize kDesignedClientSize{860, 446};
inline const std::vector<PlacedCase> kMainWindowAtDesignedSize = {
    {"Panel1", {0, 0, 860, 49}},
    {"ComboBox1", {0, 4, 225, 21}},
    {"Edit1", {224, 4, 631, 21}},
    {"Panel2", {0, 49, 860, 347}},
    {"Panel3", {1, 1, 352, 345}},
    {"ShellTreeView1", {1, 1, 350, 343}},
    {"Splitter1", {353, 1, 3, 345}},
    {"ShellListView1", {356, 1, 503, 345}},
    {"Panel5", {0, 396, 860, 50}},
    {"Image2", {0, 0, 105, 33}},
};
// Labels size themselves to their text: only where they stand is fixed.
struct LabelPlaceCase {
    const char *name;
    framework::TPoint at;
};
inline const std::vector<LabelPlaceCase> kMainWindowLabels = {
    {"Label1", {0, 28}},
    {"Label4", {0, 32}},
    {"Label5", {120, 8}},
};

// The path box ends 5 pixels short of the top bar's right edge; too narrow a bar leaves it no width.
inline constexpr int kPathBoxLeft = 224;
struct PathBoxCase {
    int windowWidth;
    int pathBoxWidth;
};
inline const std::vector<PathBoxCase> kPathBoxWidths = {
    {860, 631}, {1200, 971}, {400, 171}, {230, 1}, {229, 0}, {150, 0}, {700, 471},
};

// Resized to 1000 x 600 with the browsing area shown: bars and list stretch, the tree keeps its
// width, the footer's controls stay.
inline constexpr framework::TSize kResizedClientSize{1000, 600};
inline const std::vector<PlacedCase> kMainWindowResized = {
    {"Panel2", {0, 49, 1000, 501}},
    {"Panel3", {1, 1, 352, 499}},
    {"ShellListView1", {356, 1, 643, 499}},
    {"Panel5", {0, 550, 1000, 50}},
    {"Image2", {0, 0, 105, 33}},
    {"ComboBox1", {0, 4, 225, 21}},
};

// The main window scrolls only when its client area is lower than bar and footer together.
inline const std::vector<ScrollCase> kMainWindowScrollCases = {
    {{860, 98}, true},
    {{860, 99}, false},
};

} // namespace sharedcases
