#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// One embedded file: its absolute path ("/index.html") and one complete brotli
// stream. Both point into the program's read-only data.
struct AssetEntry {
  std::string_view path;
  std::span<const std::uint8_t> stored;
};

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

// A perfect-hash map made at build time: one hash and one key comparison per
// lookup, nothing built at start.
struct AssetMap {
  std::uint64_t key = 0;
  std::span<const Displacement> displacements;
  std::span<const AssetEntry> entries;

  const AssetEntry* find(std::string_view path) const;
};

struct ScriptHash {
  std::string_view value;  // "'sha256-<base64>'"
};

struct InlineScriptHashes {
  std::string_view page;
  std::span<const std::string_view> hashes;
};

// Where a table's streams are: in memory the caller keeps, or in the program
// file's read-only image (the generated tables), whose pages can be dropped
// after a read and mapped again from the file by the next one.
enum class StreamStorage { Memory, ProgramImage };

class AssetTable {
 public:
  AssetTable() = default;
  AssetTable(AssetMap files, std::span<const ScriptHash> script_hashes,
             std::span<const InlineScriptHashes> inline_hashes,
             StreamStorage storage = StreamStorage::Memory);

  // The file's bytes, decompressed afresh into a new buffer; nothing when the
  // path is no key or its stream does not decode. A table in the program image
  // then unmaps the pages of its streams: the web view keeps what it was
  // served, so they would only stay resident until the program ends.
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;
  // Every (path, stored bytes) pair in entry order, without decompressing.
  std::span<const AssetEntry> iterate() const { return files_.entries; }
  // The script-hash list followed by the page's inline-script hashes.
  std::vector<std::string_view> script_hashes_for(std::string_view page) const;

 private:
  AssetMap files_;
  std::span<const ScriptHash> script_hashes_;
  std::span<const InlineScriptHashes> inline_hashes_;
  // The whole pages that only the streams cover; empty for a table in memory.
  std::span<const std::uint8_t> image_pages_;
};

// SipHash-1-3 with a 128-bit result, keyed (0, key); shared by the generator.
struct PhfHashes {
  std::uint32_t g;
  std::uint32_t f1;
  std::uint32_t f2;
};
PhfHashes phf_hash(std::string_view text, std::uint64_t key);
std::uint32_t phf_index(const PhfHashes& h, Displacement d, std::uint32_t len);

// The path lookup of the asset protocol: one trailing "/" dropped,
// percent-decoded, then path, path + ".html", path + "/index.html", else
// "/index.html". Answers the key that was found and the file's bytes.
struct ResolvedAsset {
  std::string path;
  std::vector<std::uint8_t> bytes;
};
std::optional<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view request_path);

// Percent-decoding; invalid UTF-8 in the result becomes U+FFFD.
std::string percent_decode(std::string_view text);

// Our own table: the system's guess answers octet-stream for .webmanifest,
// .wasm and extensionless files.
std::string_view content_type_for(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace vorn
