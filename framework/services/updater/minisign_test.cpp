/*
 * Tests key reading and signature checking against signatures made on the spot, so no key files
 * are needed. Signer builds key and signature texts byte by byte, in the layout the parser
 * expects. The tests then feed them in unchanged or alter one part at a time, and compare the
 * refusal text to see which check caught the change.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <string>
#include <vector>

#include "minisign.hpp"

namespace vorn::services::updater {
namespace {

// Borrows the characters without copying, so the text must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A signer in the minisign format, made from a fresh key pair.
struct Signer {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
  // Each Signer has the same id, so two signers differ in their keys alone.
  std::array<std::uint8_t, 8> key_id{1, 2, 3, 4, 5, 6, 7, 8};

  Signer() {
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk.data(), sk.data());
  }

  // Packs 2 + 8 + 32 = 42 bytes. The comment line shows the id bytes in reverse order; the parser
  // skips that line.
  std::string public_key_text() const {
    std::vector<std::uint8_t> raw = {'E', 'd'};
    raw.insert(raw.end(), key_id.begin(), key_id.end());
    raw.insert(raw.end(), pk.begin(), pk.end());
    return "untrusted comment: minisign public key 0807060504030201\n" + encode_base64(raw) + "\n";
  }

  // Makes the four-line text. With `prehashed` the signature covers a 64-byte hash of the data and
  // the line is marked "ED", otherwise the data itself and "Ed".
  std::string sign(std::string_view data, bool prehashed, std::string_view comment) const {
    std::array<unsigned char, crypto_sign_BYTES> sig{};
    if (prehashed) {
      std::array<unsigned char, 64> digest{};
      crypto_generichash(digest.data(), digest.size(), bytes_of(data).data(), data.size(), nullptr,
                         0);
      crypto_sign_detached(sig.data(), nullptr, digest.data(), digest.size(), sk.data());
    } else {
      crypto_sign_detached(sig.data(), nullptr, bytes_of(data).data(), data.size(), sk.data());
    }
    std::vector<std::uint8_t> line = {'E', static_cast<std::uint8_t>(prehashed ? 'D' : 'd')};
    line.insert(line.end(), key_id.begin(), key_id.end());
    line.insert(line.end(), sig.begin(), sig.end());
    // The global signature covers the 64 bare signature bytes and the comment, without the
    // algorithm and id in front or the "trusted comment: " prefix.
    std::vector<unsigned char> global_msg(sig.begin(), sig.end());
    global_msg.insert(global_msg.end(), comment.begin(), comment.end());
    std::array<unsigned char, crypto_sign_BYTES> global{};
    crypto_sign_detached(global.data(), nullptr, global_msg.data(), global_msg.size(), sk.data());
    return "untrusted comment: signature from minisign secret key\n" + encode_base64(line) +
           "\ntrusted comment: " + std::string(comment) + "\n" + encode_base64(global) + "\n";
  }
};

constexpr std::string_view kPackage = "the update package bytes";
constexpr std::string_view kComment = "timestamp:1765000000\tfile:vorn";

TEST(Minisign, GoodSignaturesPassInEveryEncoding) {
  const Signer signer;
  // The key is read once wrapped in Base64 and once as plain text; the loop does the same with the
  // signatures, for both algorithms.
  const auto key = parse_minisign_key(encode_base64(bytes_of(signer.public_key_text())));
  ASSERT_TRUE(key);
  ASSERT_TRUE(parse_minisign_key(signer.public_key_text()));
  for (bool prehashed : {true, false}) {
    const auto sig = signer.sign(kPackage, prehashed, kComment);
    EXPECT_EQ(verify_minisign(*key, sig, bytes_of(kPackage)), std::nullopt);
    EXPECT_EQ(verify_minisign(*key, encode_base64(bytes_of(sig)), bytes_of(kPackage)),
              std::nullopt);
  }
}

TEST(Minisign, TamperingFails) {
  const Signer signer;
  const auto key = *parse_minisign_key(signer.public_key_text());
  const auto sig = signer.sign(kPackage, true, kComment);

  // One changed bit gives another hash, so the first signature check fails.
  std::string flipped(kPackage);
  flipped[3] ^= 0x01;
  EXPECT_EQ(verify_minisign(key, sig, bytes_of(flipped)), "signature does not match the file");

  // The key itself is still right, so this refusal can come just from the id comparison.
  auto other_id = key;
  other_id.key_id[0] ^= 0xff;
  EXPECT_EQ(verify_minisign(other_id, sig, bytes_of(kPackage)), "signature made with another key");

  std::string edited = sig;
  // The data and its signature are untouched, so the first check passes and the global signature
  // catches the edit.
  edited.replace(edited.find("file:vorn"), 9, "file:evil");
  EXPECT_EQ(verify_minisign(key, edited, bytes_of(kPackage)),
            "trusted comment does not match its signature");

  // The shared id lets this key past the id comparison, and the signature check has to refuse it.
  const Signer stranger;
  auto stranger_key = *parse_minisign_key(stranger.public_key_text());
  EXPECT_EQ(verify_minisign(stranger_key, sig, bytes_of(kPackage)),
            "signature does not match the file");

  EXPECT_EQ(verify_minisign(key, "", bytes_of(kPackage)), "malformed signature");
  // Two lines instead of four.
  EXPECT_EQ(verify_minisign(key, "untrusted comment: x\nAAAA\n", bytes_of(kPackage)),
            "malformed signature");
}

TEST(Minisign, RefusesMalformedKeys) {
  EXPECT_FALSE(parse_minisign_key(""));
  EXPECT_FALSE(parse_minisign_key("untrusted comment: x\nnot base64!\n"));
  // "AAAA" is valid Base64 but decodes to 3 bytes, not 42.
  EXPECT_FALSE(parse_minisign_key(encode_base64(bytes_of("untrusted comment: x\nAAAA\n"))));
}

}  // namespace
}  // namespace vorn::services::updater
