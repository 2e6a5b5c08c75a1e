#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "vorn/app.hpp"
#include "vorn/service.hpp"

namespace vorn {

// "path": standard folders by number (7 is the downloads folder) and the
// path helpers join, dirname, basename, extname, normalize, is_absolute and
// resolve.
std::unique_ptr<Service> make_path_service();

// The folder a directory number names; nullopt for an unknown number.
std::optional<std::filesystem::path> standard_directory(int number, const AppPaths& paths);

}  // namespace vorn
