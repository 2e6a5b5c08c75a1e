/*
 * Hashes text with a keyed SipHash and turns the result into a table index. phf_hash runs the
 * 128-bit hash over the text and cuts it into 32-bit parts, and phf_index combines two of them
 * with a displacement. Displacements fit one exact hash, so a change to any step here would send
 * lookups to other slots.
 */
#include <cstring>

#include "vorn/assets.hpp"

namespace vorn {
namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  std::uint64_t sum() const { return v0 ^ v1 ^ v2 ^ v3; }
};

// SipHash-1-3 with the 128-bit output; keys (k0, k1).
void siphash13_128(std::string_view data, std::uint64_t k0, std::uint64_t k1, std::uint64_t& h1,
                   std::uint64_t& h2) {
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  s.v1 ^= 0xee;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t len = data.size();
  const std::size_t whole = len - (len % 8);
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t m = 0;
    // Little-endian on any host: the byte at i ends up lowest.
    for (int j = 7; j >= 0; --j) m = (m << 8) | bytes[i + static_cast<std::size_t>(j)];
    s.v3 ^= m;
    s.round();
    s.v0 ^= m;
  }
  // The length goes in the top byte and the 0 to 7 left-over bytes below: "abc" gives
  // 0x0300000000636261. This block is mixed in even when no bytes are left.
  std::uint64_t last = static_cast<std::uint64_t>(len & 0xff) << 56;
  for (std::size_t j = 0; j < len % 8; ++j) {
    last |= static_cast<std::uint64_t>(bytes[whole + j]) << (8 * j);
  }
  s.v3 ^= last;
  s.round();
  s.v0 ^= last;
  s.v2 ^= 0xee;
  for (int i = 0; i < 3; ++i) s.round();
  h1 = s.sum();
  s.v1 ^= 0xdd;
  for (int i = 0; i < 3; ++i) s.round();
  h2 = s.sum();
}

}  // namespace

PhfHashes phf_hash(std::string_view text, std::uint64_t key) {
  std::uint64_t lower = 0;
  std::uint64_t upper = 0;
  siphash13_128(text, 0, key, lower, upper);
  return PhfHashes{static_cast<std::uint32_t>(lower >> 32), static_cast<std::uint32_t>(lower),
                   static_cast<std::uint32_t>(upper)};
}

// `len` must not be 0. With f1 = 5, f2 = 7, d1 = 2, d2 = 4 and len = 10 the sum is 21 and the
// index 1.
std::uint32_t phf_index(const PhfHashes& h, Displacement d, std::uint32_t len) {
  // Unsigned 32-bit arithmetic wraps by definition.
  return (d.d2 + h.f1 * d.d1 + h.f2) % len;
}

}  // namespace vorn
