#include <unistd.h>

#include <cstdlib>

#include "vorn/app.hpp"

namespace vorn {
namespace {

std::filesystem::path home() {
  const char* h = std::getenv("HOME");
  return h != nullptr && *h != '\0' ? std::filesystem::path(h) : std::filesystem::path("/tmp");
}

std::filesystem::path xdg(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  // The base directory specification ignores relative values.
  if (v != nullptr && v[0] == '/') return v;
  return home() / fallback;
}

}  // namespace

AppPaths AppPaths::for_identifier(std::string_view identifier) {
  const std::string id(identifier);
  AppPaths p;
  p.data_dir = xdg("XDG_DATA_HOME", ".local/share") / id;
  p.config_dir = xdg("XDG_CONFIG_HOME", ".config") / id;
  p.cache_dir = xdg("XDG_CACHE_HOME", ".cache") / id;
  p.log_dir = p.data_dir / "logs";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    p.runtime_dir = std::filesystem::path(runtime) / id;
  } else {
    p.runtime_dir = std::filesystem::path("/tmp") / (id + "-" + std::to_string(::getuid()));
  }
  return p;
}

AppPaths AppPaths::under(const std::filesystem::path& root) {
  AppPaths p;
  p.data_dir = root / "data";
  p.config_dir = root / "config";
  p.cache_dir = root / "cache";
  p.log_dir = root / "data" / "logs";
  p.runtime_dir = root / "run";
  return p;
}

}  // namespace vorn
