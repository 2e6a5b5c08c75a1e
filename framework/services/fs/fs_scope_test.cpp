/*
 * Checks resolve_in_scope against a real directory tree, because symlinks can only be resolved on
 * disk. One test covers paths that must be accepted, including ones that do not exist yet, and the
 * other covers refusals along with their exact error text. Each test gets a fresh tree, removed
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fs_scope.hpp"

namespace vorn::services::fs {
namespace {

namespace stdfs = std::filesystem;

class FsScope : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (stdfs::temp_directory_path() / "vorn-fs-scope-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable string.
    root_ = mkdtemp(templ.data());
    home_ = root_ / "home";
    outside_ = root_ / "outside";
    stdfs::create_directories(home_ / "Downloads");
    stdfs::create_directories(home_ / ".ssh");
    stdfs::create_directories(outside_);
    std::ofstream(outside_ / "secret.txt") << "x";
    std::ofstream(home_ / ".ssh" / "id_ed25519") << "k";
    // Two links with visible names lead to forbidden places: one out of the home folder, one to a
    // hidden folder inside it.
    stdfs::create_directory_symlink(outside_, home_ / "Downloads" / "escape");
    stdfs::create_directory_symlink(home_ / ".ssh", home_ / "Downloads" / "keys");
    // The reverse case: the target is visible, so only the check of the path as written can refuse
    // it.
    stdfs::create_directory_symlink(home_ / "Downloads", home_ / ".shortcut");
  }
  void TearDown() override { stdfs::remove_all(root_); }

  stdfs::path root_, home_, outside_;
};

TEST_F(FsScope, AcceptsHomeAndPathsBelowIt) {
  for (const auto& p : {home_, home_ / "Downloads", home_ / "Downloads" / "new-file.pdf",
                        home_ / "Downloads" / "sub" / "deeper.txt", home_ / "Downloads" / "."}) {
    auto r = resolve_in_scope(p.string(), home_);
    ASSERT_TRUE(r.path) << p;
    EXPECT_TRUE(r.error.empty());
  }
  auto r = resolve_in_scope((home_ / "Downloads/./a/../b.txt").string(), home_);
  ASSERT_TRUE(r.path);
  EXPECT_EQ(*r.path, stdfs::weakly_canonical(home_ / "Downloads" / "b.txt"));
}

TEST_F(FsScope, RefusesEscapesHiddenPartsAndOtherRoots) {
  // The entry ending in "2/file" shares the home folder's text but is a sibling folder. The
  // explicit length 4 keeps the NUL byte inside the last string.
  const std::string cases[] = {
      (home_ / "Downloads" / ".." / ".." / "outside" / "secret.txt").string(),
      (home_ / "..").string(),
      (home_ / "Downloads" / "escape" / "secret.txt").string(),
      (home_ / "Downloads" / "keys" / "id_ed25519").string(),
      (home_ / ".ssh" / "id_ed25519").string(),
      (home_ / ".bashrc").string(),
      (home_ / "Downloads" / ".hidden" / "x").string(),
      (home_ / ".shortcut" / "file.txt").string(),
      outside_.string(),
      "/etc/passwd",
      "/",
      "Downloads/file.txt",
      "",
      home_.string() + "2/file",
      home_.string() + std::string("/a\0b", 4),
  };
  for (const auto& p : cases) {
    auto r = resolve_in_scope(p, home_);
    EXPECT_FALSE(r.path) << p;
    EXPECT_EQ(r.error, "forbidden path: " + p);
  }
}

}  // namespace
}  // namespace vorn::services::fs
