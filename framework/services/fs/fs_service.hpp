#pragma once

#include <filesystem>
#include <memory>

#include "fs/file_grants.hpp"
#include "vorn/service.hpp"

namespace vorn {

// "fs": exists, read_file and write_file on paths confined to `home` (the
// user's home folder when empty), hidden files and folders excluded. Reads
// take regular files only. Writes create new files directly inside
// `downloads` (the standard downloads folder when empty) or a folder the user
// chose in a dialog, or write a file chosen in a save dialog (`grants`).
// Bytes travel as Base64 text. File work runs on worker threads.
std::unique_ptr<Service> make_fs_service(std::shared_ptr<services::fs::FileGrants> grants,
                                         std::filesystem::path home = {},
                                         std::filesystem::path downloads = {});

}  // namespace vorn
