// Loads the font configuration on a worker while the rest of the application starts.
//
// Reading fontconfig's configuration (dozens of XML files) and its caches is the largest single
// cost before the first window can measure its first text, and nothing else at start-up needs it:
// connecting to the display and loading the platform plug-ins run meanwhile on the main thread.
// fontconfig keeps one configuration per process and sets it once, atomically, so Qt finds it
// loaded; a caller that reached fontconfig before the worker ended would load a second one and
// throw it away, which costs time but is still correct.
#pragma once

#include "system/Worker.h"

namespace framework::qt {

class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    // Does not wait: the worker touches only fontconfig's own state.
    ~FontConfigWarmUp() = default;
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Waits until the configuration is loaded. Call it before the first text is measured;
    // calling it again returns at once.
    void wait() const { loading_.wait(); }

private:
    sys::WorkerRun loading_;
};

} // namespace framework::qt
