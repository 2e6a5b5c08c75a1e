/*
 * Holds the granted folders and files in two sets behind one mutex, which each public method
 * locks. Paths are made canonical when granted, and the queries compare them exactly, so callers
 * must pass canonical paths. Only folders are loaded and saved.
 */
#include "file_grants.hpp"

#include <fstream>
#include <sstream>

#include "vorn/json.hpp"

namespace vorn::services::fs {
namespace {

namespace stdfs = std::filesystem;

// Also works for a path whose last parts do not exist yet, as with a new file to save.
stdfs::path canonical_or_normal(const stdfs::path& path) {
  std::error_code ec;
  auto canonical = stdfs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}

}  // namespace

void FileGrants::open(const stdfs::path& file) {
  std::lock_guard lock(mutex_);
  if (!file_.empty()) return;
  file_ = file;
  std::ifstream in(file);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // Parsing without exceptions turns broken text into a value that is not an object, so no folder
  // is granted from it.
  const Json kept = Json::parse(text.str(), nullptr, false);
  if (!kept.is_object()) return;
  for (const Json& p : kept.value("folders", Json::array())) {
    if (p.is_string()) folders_.insert(stdfs::path(p.get<std::string>()));
  }
}

void FileGrants::grant_folder(const stdfs::path& folder) {
  std::lock_guard lock(mutex_);
  // Choosing a known folder again changes nothing and skips the write.
  if (folders_.insert(canonical_or_normal(folder)).second) save();
}

void FileGrants::grant_file(const stdfs::path& file) {
  std::lock_guard lock(mutex_);
  files_.insert(canonical_or_normal(file));
}

bool FileGrants::is_granted_folder(const stdfs::path& canonical_folder) const {
  std::lock_guard lock(mutex_);
  return folders_.contains(canonical_folder);
}

bool FileGrants::is_granted_file(const stdfs::path& canonical_file) const {
  std::lock_guard lock(mutex_);
  return files_.contains(canonical_file);
}

void FileGrants::save() const {
  if (file_.empty()) return;
  Json kept = {{"folders", Json::array()}};
  for (const auto& f : folders_) kept["folders"].push_back(f.string());
  std::error_code ec;
  stdfs::create_directories(file_.parent_path(), ec);
  // Writing beside the file and then renaming keeps the former list intact if the process stops
  // while writing.
  const auto temporary = file_.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kept.dump(2, ' ', false, Json::error_handler_t::replace);
  }
  stdfs::rename(temporary, file_, ec);
}

}  // namespace vorn::services::fs
