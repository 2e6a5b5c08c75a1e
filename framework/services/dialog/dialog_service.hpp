#pragma once

#include <memory>

#include "fs/file_grants.hpp"
#include "vorn/service.hpp"

namespace vorn {

// "dialog": GTK file dialogs (open: files or a folder, save) and message
// dialogs. The page's alert and confirm stay the web view's own dialogs. A
// folder or a file to save that the user chose is recorded in `grants`: the
// file service writes only there.
std::unique_ptr<Service> make_dialog_service(std::shared_ptr<services::fs::FileGrants> grants);

}  // namespace vorn
