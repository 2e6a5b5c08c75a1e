/*
 * Reads minisign public keys and checks signatures with libsodium. Text is first unwrapped from
 * Base64 if needed, then split into lines, and the key or signature line is decoded into bytes
 * with a fixed layout. Verification goes from cheap to costly: form, algorithm, key id, the
 * signature over the data, and last the one over the trusted comment. The version in that comment
 * deserves trust only after verification has succeeded, so signed_version belongs after
 * verify_minisign.
 */
#include "minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorn::services::updater {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// sodium_init answers 0 at first, 1 when already done and a negative number on failure. The static
// runs it once, even with several threads, and a failure is remembered.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string_view trim_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

// Blank lines are dropped, so a final newline or Windows line ends do not disturb the count of
// four that verification expects. The views point into `text`, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const auto line =
        trim_line(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The text itself when it already holds a comment line, else its Base64 decoding.
std::optional<std::string> unwrap(std::string_view text) {
  if (text.find(kUntrusted) != std::string_view::npos) return std::string(text);
  return decode_base64(trim_line(text));
}

std::optional<std::vector<std::uint8_t>> decode_bytes(std::string_view text) {
  auto decoded = decode_base64(text);
  if (!decoded) return std::nullopt;
  return std::vector<std::uint8_t>(decoded->begin(), decoded->end());
}

}  // namespace

std::optional<MinisignKey> parse_minisign_key(std::string_view text) {
  if (!sodium_ready()) return std::nullopt;
  std::string body;
  if (auto unwrapped = unwrap(text); unwrapped) {
    body = *unwrapped;
  } else {
    body = std::string(text);
  }
  std::string_view key_line;
  for (auto line : split_lines(body)) {
    if (!line.starts_with(kUntrusted)) {
      key_line = line;
      break;
    }
  }
  auto bytes = decode_bytes(key_line);
  // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, hence the offsets 2 and
  // 10 below.
  if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
    return std::nullopt;
  MinisignKey key;
  std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
  std::copy_n(bytes->begin() + 10, 32, key.key.begin());
  return key;
}

std::optional<std::string> verify_minisign(const MinisignKey& key, std::string_view signature,
                                           std::span<const std::uint8_t> data,
                                           std::string* trusted_comment) {
  if (!sodium_ready()) return "signature check unavailable";
  const auto text = unwrap(signature);
  if (!text) return "malformed signature";
  const auto lines = split_lines(*text);
  // The order is fixed: untrusted comment, signature, trusted comment, global signature.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return "malformed signature";

  const auto sig = decode_bytes(lines[1]);
  const auto global = decode_bytes(lines[3]);
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
  if (!sig || sig->size() != 74 || !global || global->size() != crypto_sign_BYTES)
    return "malformed signature";
  // "ED" signs a hash of the data, "Ed" the data itself.
  const bool prehashed = (*sig)[0] == 'E' && (*sig)[1] == 'D';
  if (!prehashed && !((*sig)[0] == 'E' && (*sig)[1] == 'd'))
    return "unsupported signature algorithm";
  // The id is not covered by a signature. It gives a clearer refusal for the wrong key; the proof
  // is in the checks below.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), sig->begin() + 2))
    return "signature made with another key";

  const unsigned char* signature_bytes = sig->data() + 10;
  int verdict = 0;
  if (prehashed) {
    // The hash must be the full 64 bytes without a key, as the signer made it, or no prehashed
    // signature would verify.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    verdict =
        crypto_sign_verify_detached(signature_bytes, digest.data(), digest.size(), key.key.data());
  } else {
    verdict =
        crypto_sign_verify_detached(signature_bytes, data.data(), data.size(), key.key.data());
  }
  if (verdict != 0) return "signature does not match the file";

  // The global signature covers the signature and the trusted comment.
  const auto comment = lines[2].substr(kTrusted.size());
  // Signing both together ties the comment to this signature, so a comment taken from another
  // release fails.
  std::vector<unsigned char> signed_comment(signature_bytes, signature_bytes + crypto_sign_BYTES);
  signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(),
                                  key.key.data()) != 0) {
    return "trusted comment does not match its signature";
  }
  // Written after both checks pass; on a refusal the caller's string stays as it was.
  if (trusted_comment) *trusted_comment = std::string(comment);
  return std::nullopt;
}

// The first match wins: "timestamp:1 version:2.1.0" gives "2.1.0".
std::optional<std::string> signed_version(std::string_view trusted_comment) {
  constexpr std::string_view kVersion = "version:";
  while (!trusted_comment.empty()) {
    const std::size_t end = std::min(trusted_comment.find_first_of(" \t"), trusted_comment.size());
    const auto token = trusted_comment.substr(0, end);
    if (token.starts_with(kVersion)) return std::string(token.substr(kVersion.size()));
    // The last token has no separator behind it, so the step is clamped to what remains. Double
    // separators yield empty tokens, which match nothing.
    trusted_comment.remove_prefix(std::min(end + 1, trusted_comment.size()));
  }
  return std::nullopt;
}

}  // namespace vorn::services::updater
