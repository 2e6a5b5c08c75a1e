#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::services::fs {

// The result of confining a page-supplied path to the home folder: the
// canonical path to operate on, or the refusal text.
struct ScopedPath {
  std::optional<std::filesystem::path> path;
  std::string error;
};

// Accepts `requested` when, after normalisation and symlink resolution, it is
// `home` or lies below it and no part below `home` is hidden (starts with a
// dot), so page scripts cannot reach start-up files, keys or configuration.
// Callers must operate on the returned canonical path, not on `requested`.
ScopedPath resolve_in_scope(std::string_view requested, const std::filesystem::path& home);

}  // namespace vorn::services::fs
