/*
 * Finds stored files by path through a perfect hash and returns their Brotli streams decompressed
 * into new vectors. A request path is trimmed, percent-decoded and repaired to valid UTF-8, then
 * tried as several file names in turn, each through the table's get. When the streams lie in the
 * program file, each read of a known file ends by giving their pages back to the system, so
 * compressed data do not pile up in memory.
 */
#include "vorn/assets.hpp"

#include <brotli/decode.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace vorn {

const AssetEntry* AssetMap::find(std::string_view path) const {
  // With no displacements the modulo below would divide by zero.
  if (entries.empty() || displacements.empty()) return nullptr;
  const PhfHashes h = phf_hash(path, key);
  const Displacement d = displacements[h.g % displacements.size()];
  const std::uint32_t index = phf_index(h, d, static_cast<std::uint32_t>(entries.size()));
  const AssetEntry& entry = entries[index];
  // An unknown path also hashes to some entry, so only this comparison tells whether the file
  // exists.
  return entry.path == path ? &entry : nullptr;
}

namespace {

std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> stored) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(stored.size());
  std::size_t available_in = stored.size();
  const std::uint8_t* next_in = stored.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t used = out.size();
    // Offers at least 4096 new bytes each round. For 1000 stored bytes the first buffer has 4096;
    // once it is full, the reserve below asks for 8192 and the next round fills the second half.
    out.resize(std::max<std::size_t>(out.capacity(), used + 4096));
    std::size_t available_out = out.size() - used;
    std::uint8_t* next_out = out.data() + used;
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    // Cuts off the unwritten tail, so that the size is what has been decoded so far.
    out.resize(out.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) out.reserve(out.size() * 2);
  }
  BrotliDecoderDestroyInstance(state);
  // A truncated stream asks for more input; trailing bytes after the end are
  // just as wrong.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  return out;
}

// The pages lying wholly within the streams' extent: rounding inwards keeps
// clear of whatever else shares the first and last page.
std::span<const std::uint8_t> whole_pages(std::span<const AssetEntry> entries) {
  if (entries.empty()) return {};
  std::uintptr_t begin = UINTPTR_MAX, end = 0;
  for (const AssetEntry& e : entries) {
    const auto at = reinterpret_cast<std::uintptr_t>(e.stored.data());
    begin = std::min(begin, at);
    end = std::max(end, at + e.stored.size());
  }
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The mask works because a page size is a power of two. With pages of 4096 bytes, 0x1234 to
  // 0x5678 shrinks to 0x2000 to 0x5000; an extent without a whole page gives an empty span.
  begin = (begin + page - 1) & ~(page - 1);
  end &= ~(page - 1);
  if (end <= begin) return {};
  return {reinterpret_cast<const std::uint8_t*>(begin), end - begin};
}

}  // namespace

AssetTable::AssetTable(AssetMap files, std::span<const ScriptHash> script_hashes,
                       std::span<const InlineScriptHashes> inline_hashes, StreamStorage storage)
    : files_(files), script_hashes_(script_hashes), inline_hashes_(inline_hashes) {
  // Only pages backed by the program file can be dropped and read again; ordinary heap memory
  // would lose its content.
  if (storage == StreamStorage::ProgramImage) image_pages_ = whole_pages(files_.entries);
}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view path) const {
  const AssetEntry* entry = files_.find(path);
  if (entry == nullptr) return std::nullopt;
  auto bytes = decompress(entry->stored);
  // Clean pages of the program file: dropping them unmaps them and nothing
  // more. The whole extent, as each read also maps its neighbours' pages.
  if (!image_pages_.empty()) {
    madvise(const_cast<std::uint8_t*>(image_pages_.data()), image_pages_.size(), MADV_DONTNEED);
  }
  return bytes;
}

std::vector<std::string_view> AssetTable::script_hashes_for(std::string_view page) const {
  std::vector<std::string_view> out;
  out.reserve(script_hashes_.size());
  // These hashes go to every page, followed by those of the inline scripts of this page alone. The
  // views do not own their text.
  for (const ScriptHash& h : script_hashes_) out.push_back(h.value);
  for (const InlineScriptHashes& p : inline_hashes_) {
    if (p.page == page) out.insert(out.end(), p.hashes.begin(), p.hashes.end());
  }
  return out;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the valid UTF-8 sequence at `i`, or 0.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  std::uint32_t min = 0;
  std::uint32_t cp = 0;
  if ((c & 0xe0) == 0xc0) {
    n = 2, min = 0x80, cp = c & 0x1f;
  } else if ((c & 0xf0) == 0xe0) {
    n = 3, min = 0x800, cp = c & 0x0f;
  } else if ((c & 0xf8) == 0xf0) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3f);
  }
  // Rejects overlong forms, surrogates and values beyond Unicode: the bytes C0 AF give 0x2f, below
  // the minimum of 0x80 for two bytes.
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string raw;
  raw.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape that is cut short or not hexadecimal stays as text, so "%zz" and a final "%4" pass
    // unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        raw.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    raw.push_back(text[i]);
  }
  std::string out;
  out.reserve(raw.size());
  // Checked only after all escapes are decoded, as one character may span several: "%E2%82%AC"
  // becomes three bytes and one character. A bad byte is replaced by U+FFFD and the scan moves on
  // by one byte.
  for (std::size_t i = 0; i < raw.size();) {
    const std::size_t n = utf8_sequence(raw, i);
    if (n == 0) {
      out += "\xef\xbf\xbd";
      ++i;
    } else {
      out.append(raw, i, n);
      i += n;
    }
  }
  return out;
}

std::optional<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view request_path) {
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // "/docs/" has become "docs" and is tried as "/docs", "/docs.html", "/docs/index.html" and
  // "/index.html". The last one answers unknown paths with the start page, so the result is empty
  // only if that cannot be read either.
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                    "/index.html"};
  for (const std::string& candidate : candidates) {
    // Returns the name that was found, not the one requested, so the content type can follow the
    // real file.
    if (auto bytes = table.get(candidate)) return ResolvedAsset{candidate, std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace vorn
