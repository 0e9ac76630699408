// The Qt backend's one map from Qt's keys to the framework's (TKey, TShiftState).
#pragma once

#include "framework/Types.h"

class QKeyEvent;

namespace framework::qt {

// A key as the framework's rules know it, with the shift keys held. The Menu key comes as
// Other (see Keys.cpp): it reaches a widget as a keyboard context-menu event.
TKey keyOf(const QKeyEvent &event);
TShiftState shiftOf(const QKeyEvent &event);

} // namespace framework::qt
