#pragma once

#include "vorn/app.hpp"

namespace vorn::shell {

// Declares the application, builds its context on a thread of its own, builds
// the application and hands the main thread to the event loop. Never returns:
// the process ends in the loop, or with status 101 on a fatal error.
[[noreturn]] void run();

// The set-up callback: the tray, then the presence probe.
void setup(App& app);

}  // namespace vorn::shell
