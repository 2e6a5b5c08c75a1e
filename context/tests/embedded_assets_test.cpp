#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "vorn/context/application_context.hpp"

namespace vorn {
namespace {

// Whether the page holding `at` is mapped in this process now.
bool mapped(const std::uint8_t* at) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const int map = open("/proc/self/pagemap", O_RDONLY);
  std::uint64_t entry = 0;
  const auto offset = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(at) / page * 8);
  const bool read = pread(map, &entry, sizeof entry, offset) == sizeof entry;
  close(map);
  return read && (entry >> 63) != 0;
}

// The page's files stay in the program file: a read maps the stream's pages,
// leaves none of them mapped, and the next read maps them again intact.
TEST(EmbeddedAssets, AReadLeavesItsStreamUnmappedAndReadsAgainTheSame) {
  const AssetTable table = embedded_assets();
  const auto files = table.iterate();
  const AssetEntry& largest = *std::max_element(
      files.begin(), files.end(),
      [](const AssetEntry& a, const AssetEntry& b) { return a.stored.size() < b.stored.size(); });
  const std::uint8_t* middle = largest.stored.data() + largest.stored.size() / 2;
  ASSERT_GT(largest.stored.size(), 3 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));

  volatile std::uint8_t touched = *middle;
  (void)touched;
  ASSERT_TRUE(mapped(middle));
  const auto first = table.get(largest.path);
  ASSERT_TRUE(first);
  EXPECT_FALSE(mapped(middle));
  EXPECT_EQ(table.get(largest.path), first);
}

}  // namespace
}  // namespace vorn
