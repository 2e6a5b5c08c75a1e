#pragma once

#include <memory>

#include "vorn/service.hpp"

namespace vorn {

// "notification": desktop notifications through libnotify. Permission is
// "granted" while a notification server answers, "denied" otherwise. The page
// script replaces window.Notification so the page's notifications go here.
std::unique_ptr<Service> make_notification_service();

}  // namespace vorn
