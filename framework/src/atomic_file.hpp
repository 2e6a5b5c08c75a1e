#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn {

// Writes through a temporary file in the same folder and renames it over the
// target, so a reader sees the old or the new contents, never a part.
void write_file_atomically(const std::filesystem::path& path, const std::string& contents);
std::optional<std::string> read_text_file(const std::filesystem::path& path);

}  // namespace vorn
