#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

namespace vorn::services::fs {

// Where the page may write, besides the downloads folder: the folders and the
// files the user chose in a dialog. The folders are kept in a file out of the
// page's reach, so a chosen download folder stays usable after a restart; a
// file chosen for saving is written at once and not kept. Thread-safe.
class FileGrants {
 public:
  // Reads the grants kept in `file` (once; later calls do nothing).
  void open(const std::filesystem::path& file);
  // The user chose this folder: new files may be created directly inside it.
  void grant_folder(const std::filesystem::path& folder);
  // The user chose this file in a save dialog: it may be written or replaced
  // while this process runs.
  void grant_file(const std::filesystem::path& file);

  bool is_granted_folder(const std::filesystem::path& canonical_folder) const;
  bool is_granted_file(const std::filesystem::path& canonical_file) const;

 private:
  void save() const;  // with mutex_ held

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::set<std::filesystem::path> folders_;
  std::set<std::filesystem::path> files_;
};

}  // namespace vorn::services::fs
