#pragma once

#include <memory>

#include "vorn/service.hpp"

namespace vorn {

// "window": read-only queries of a window (by `label`, default "main"),
// drag-to-move and maximise toggling for the page's title bar, and
// request_user_attention. Commands that change a window otherwise are not
// offered to the page.
std::unique_ptr<Service> make_window_service();

}  // namespace vorn
