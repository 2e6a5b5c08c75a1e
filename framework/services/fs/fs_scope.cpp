#include "fs_scope.hpp"

namespace vorn::services::fs {
namespace {

namespace stdfs = std::filesystem;

bool has_hidden_part(const stdfs::path& relative) {
  for (const auto& part : relative) {
    const auto text = part.native();
    if (!text.empty() && text.front() == '.') return true;
  }
  return false;
}

// The part of `path` below `base`, or nullopt when `path` is not inside it.
std::optional<stdfs::path> below(const stdfs::path& path, const stdfs::path& base) {
  auto rel = path.lexically_relative(base);
  if (rel.empty()) return std::nullopt;
  if (rel == ".") return stdfs::path{};
  if (*rel.begin() == "..") return std::nullopt;
  return rel;
}

}  // namespace

ScopedPath resolve_in_scope(std::string_view requested, const stdfs::path& home) {
  ScopedPath refused{std::nullopt, "forbidden path: " + std::string(requested)};
  if (requested.empty() || requested.find('\0') != std::string_view::npos) return refused;
  const stdfs::path asked(requested);
  if (!asked.is_absolute() || home.empty()) return refused;

  std::error_code ec;
  const auto home_canonical = stdfs::weakly_canonical(home, ec);
  if (ec) return refused;
  const auto normal = asked.lexically_normal();
  const auto canonical = stdfs::weakly_canonical(normal, ec);
  if (ec) return refused;

  // Both the path as written and the path it resolves to must stay visible and
  // inside the home folder.
  const auto written = below(normal, home.lexically_normal());
  if (written && has_hidden_part(*written)) return refused;
  const auto resolved = below(canonical, home_canonical);
  if (!resolved || has_hidden_part(*resolved)) return refused;
  return {canonical, {}};
}

}  // namespace vorn::services::fs
