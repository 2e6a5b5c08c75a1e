// Turns the page's build folder into C++ data: one brotli stream per distinct
// file (identical files share one), a perfect-hash map from path to stream and
// the script-hash list. The streams go into one blob embedded with .incbin;
// unchanged files are not compressed again (a cache keyed by content hash),
// and outputs are only rewritten when they change, so the build stays still.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vorn/assets.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_if_changed(const fs::path& p, const std::string& contents) {
  std::error_code ec;
  if (fs::exists(p, ec)) {
    if (read_file(p) == contents) return;
  }
  const fs::path tmp = p.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, p);
}

std::string sha256(const std::string& data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string compress(const std::string& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                             data.size(), reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli failed");
  }
  out.resize(size);
  return out;
}

// A C++ string literal; octal escapes cannot swallow following digits past 3.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof(buf), "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct PerfectHash {
  std::uint64_t key = 0;
  std::vector<vorn::Displacement> displacements;
  std::vector<std::size_t> order;  // slot -> index of the path
};

bool try_build(const std::vector<std::string>& paths, std::uint64_t key, PerfectHash& out) {
  const std::uint32_t n = static_cast<std::uint32_t>(paths.size());
  const std::uint32_t buckets = (n + 4) / 5;
  std::vector<vorn::PhfHashes> hashes;
  for (const auto& p : paths) hashes.push_back(vorn::phf_hash(p, key));
  std::vector<std::vector<std::size_t>> members(buckets);
  for (std::size_t i = 0; i < n; ++i) members[hashes[i].g % buckets].push_back(i);
  std::vector<std::uint32_t> by_size(buckets);
  for (std::uint32_t i = 0; i < buckets; ++i) by_size[i] = i;
  std::stable_sort(by_size.begin(), by_size.end(),
                   [&](auto a, auto b) { return members[a].size() > members[b].size(); });
  std::vector<long> slot(n, -1);
  std::vector<std::uint64_t> tried(n, 0);
  std::uint64_t generation = 0;
  out.displacements.assign(buckets, vorn::Displacement{0, 0});
  for (std::uint32_t b : by_size) {
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        ++generation;
        std::vector<std::uint32_t> taken;
        bool ok = true;
        for (std::size_t i : members[b]) {
          const std::uint32_t index = vorn::phf_index(hashes[i], {d1, d2}, n);
          if (slot[index] >= 0 || tried[index] == generation) {
            ok = false;
            break;
          }
          tried[index] = generation;
          taken.push_back(index);
        }
        if (!ok) continue;
        for (std::size_t k = 0; k < taken.size(); ++k) {
          slot[taken[k]] = static_cast<long>(members[b][k]);
        }
        out.displacements[b] = {d1, d2};
        placed = true;
      }
    }
    if (!placed) return false;
  }
  out.key = key;
  out.order.clear();
  for (long s : slot) out.order.push_back(static_cast<std::size_t>(s));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: asset_gen <page build folder> <output folder> <function name>\n";
    return 2;
  }
  try {
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    const fs::path dist = argv[1];
    const fs::path out_dir = argv[2];
    const std::string name = argv[3];
    const fs::path cache = out_dir / "cache";
    fs::create_directories(cache);
    if (!fs::is_directory(dist)) throw std::runtime_error(dist.string() + " is no folder");

    std::vector<std::string> paths;
    std::map<std::string, std::string> digest_of;  // path -> sha256
    std::map<std::string, std::string> contents;   // sha256 -> bytes
    for (const auto& e : fs::recursive_directory_iterator(dist)) {
      if (!e.is_regular_file()) continue;
      const std::string path = "/" + fs::relative(e.path(), dist).generic_string();
      std::string data = read_file(e.path());
      const std::string digest = sha256(data);
      paths.push_back(path);
      digest_of[path] = digest;
      contents.emplace(digest, std::move(data));
    }
    std::sort(paths.begin(), paths.end());

    // Compress the distinct contents in parallel, reusing cached streams.
    std::vector<std::string> digests;
    for (auto& [d, data] : contents) digests.push_back(d);
    std::map<std::string, std::string> stream_of;
    std::mutex mutex;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    std::exception_ptr failure;
    const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < count; ++w) {
      workers.emplace_back([&] {
        for (;;) {
          const std::size_t i = next++;
          if (i >= digests.size()) return;
          try {
            const fs::path cached = cache / (hex(digests[i]) + ".br");
            std::string stream;
            if (fs::exists(cached)) {
              stream = read_file(cached);
            } else {
              stream = compress(contents.at(digests[i]));
              write_if_changed(cached, stream);
            }
            std::lock_guard lock(mutex);
            stream_of[digests[i]] = std::move(stream);
          } catch (...) {
            std::lock_guard lock(mutex);
            failure = std::current_exception();
          }
        }
      });
    }
    for (auto& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);

    std::string blob;
    std::map<std::string, std::pair<std::size_t, std::size_t>> where;  // digest -> offset, size
    for (const auto& d : digests) {
      where[d] = {blob.size(), stream_of[d].size()};
      blob += stream_of[d];
    }

    PerfectHash phf;
    std::string seed_text;
    for (const auto& p : paths) seed_text += p + '\n' + digest_of[p];
    std::uint64_t key = 0;
    std::memcpy(&key, sha256(seed_text).data(), sizeof(key));
    if (!paths.empty()) {
      while (!try_build(paths, key, phf)) ++key;
    }

    std::vector<std::string> scripts;
    for (const auto& p : paths) {
      if (p.ends_with(".js") || p.ends_with(".mjs")) scripts.push_back(p);
    }
    std::stable_sort(
        scripts.begin(), scripts.end(),
        [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });

    const fs::path blob_file = out_dir / (name + ".bin");
    write_if_changed(blob_file, blob);

    std::ostringstream asm_out;
    const std::string symbol = "vorn_blob_" + name;
    asm_out << "/* the page's compressed files; content " << hex(sha256(blob)) << " */\n"
            << "  .section .rodata." << symbol << ",\"a\",@progbits\n"
            << "  .global " << symbol << "\n"
            << "  .type " << symbol << ", @object\n"
            << "  .balign 16\n"
            << symbol << ":\n"
            << "  .incbin \"" << fs::absolute(blob_file).string() << "\"\n"
            << "  .byte 0\n"
            << "  .size " << symbol << ", . - " << symbol << "\n"
            << "  .section .note.GNU-stack,\"\",@progbits\n";
    write_if_changed(out_dir / (name + "_blob.S"), asm_out.str());

    std::ostringstream cpp;
    cpp << "// Generated from the page's build; do not edit.\n"
        << "#include <cstdint>\n\n#include \"vorn/assets.hpp\"\n\n"
        << "extern \"C\" const std::uint8_t " << symbol << "[];\n\n"
        << "namespace vorn {\nnamespace {\n\n";
    cpp << "constexpr std::uint64_t kKey = " << phf.key << "ULL;\n\n";
    if (paths.empty()) {
      cpp << "constexpr std::span<const Displacement> kDisplacements{};\n"
          << "constexpr std::span<const AssetEntry> kEntries{};\n";
    } else {
      cpp << "constexpr Displacement kDisplacements[] = {\n";
      for (const auto& d : phf.displacements) cpp << "    {" << d.d1 << "u, " << d.d2 << "u},\n";
      cpp << "};\n\nconst AssetEntry kEntries[] = {\n";
      for (std::size_t i : phf.order) {
        const auto& [offset, size] = where[digest_of[paths[i]]];
        cpp << "    {" << literal(paths[i]) << ", {" << symbol << " + " << offset << ", " << size
            << "u}},\n";
      }
      cpp << "};\n";
    }
    if (scripts.empty()) {
      cpp << "constexpr std::span<const ScriptHash> kScripts{};\n";
    } else {
      cpp << "\nconstexpr ScriptHash kScripts[] = {\n";
      for (const auto& p : scripts) {
        cpp << "    {" << literal("'sha256-" + base64(sha256(contents[digest_of[p]])) + "'")
            << "},\n";
      }
      cpp << "};\n";
    }
    cpp << "\n}  // namespace\n\n"
        << "AssetTable " << name << "() {\n"
        << "  return AssetTable(AssetMap{kKey, kDisplacements, kEntries}, kScripts, {},\n"
        << "                    StreamStorage::ProgramImage);\n"
        << "}\n\n}  // namespace vorn\n";
    write_if_changed(out_dir / (name + "_table.cpp"), cpp.str());
    std::cout << "embedded " << paths.size() << " files as " << digests.size() << " streams, "
              << blob.size() << " bytes\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "asset_gen: " << e.what() << "\n";
    return 1;
  }
}
