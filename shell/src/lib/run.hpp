#pragma once

#include "vorn/app.hpp"

namespace vorn::shell {

// Declares the application, builds its context on a thread of its own, builds
// the application and hands the main thread to the event loop. Never returns:
// the process ends in the loop, or with status 101 on a fatal error.
[[noreturn]] void run();

// The whole application declaration in its fixed order: single-instance,
// nav-guard, the command handler, updater, store, process, notification,
// window-state, shell, deep-link, dialog, fs, log; hide_on_close; setup.
Builder declare_application();

// The set-up callback: the tray, then the presence probe.
void setup(App& app);

}  // namespace vorn::shell
