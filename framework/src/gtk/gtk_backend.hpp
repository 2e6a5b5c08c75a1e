#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "vorn/backend.hpp"

namespace vorn {

std::unique_ptr<TrayIcon> make_gtk_tray(TrayDescription description);

}  // namespace vorn
