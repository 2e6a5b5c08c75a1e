#pragma once

#include <memory>

#include "vorn/service.hpp"

namespace vorn {

// "dialog": GTK file dialogs (open: files or a folder, save) and message
// dialogs. The page's alert and confirm stay the web view's own dialogs.
std::unique_ptr<Service> make_dialog_service();

}  // namespace vorn
