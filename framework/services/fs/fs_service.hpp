#pragma once

#include <filesystem>
#include <memory>

#include "vorn/service.hpp"

namespace vorn {

// "fs": exists, read_file and write_file on paths confined to `home` (the
// user's home folder when empty), hidden files and folders excluded. Bytes
// travel as Base64 text. File work runs on worker threads.
std::unique_ptr<Service> make_fs_service(std::filesystem::path home = {});

}  // namespace vorn
