#pragma once

#include <string>

#include "vorn/command.hpp"

namespace vorn::shell::notifications {

// "granted" when a notification daemon serves (or can be started for)
// org.freedesktop.Notifications on the session bus, "unsupported" when there
// is none or no session bus. The desktop has no per-application refusal the
// shell could read, so it never answers "denied". Blocks on D-Bus.
std::string notification_status();

// The two asynchronous native commands: both answer from a worker thread.
void answer_notification_permission_status(const CommandCall& call);
void answer_request_native_notification_permission(const CommandCall& call);

}  // namespace vorn::shell::notifications
