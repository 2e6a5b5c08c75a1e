/*
 * Tests version ordering, manifest reading, the client's decisions, the install step and the start
 * of the curl transport. The client tests run against FakeTransport, which answers from memory,
 * while Keys makes real key pairs and signatures with libsodium, so verification runs in full. The
 * install test works in a temporary folder, and the last test loads the real transfer library.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "update_client.hpp"

namespace vorn::services::updater {
namespace {

// A view without a copy: the text behind it must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(UpdateVersion, OrdersReleasesAndPreReleases) {
  // Each entry ranks below the next, so comparing neighbours is enough. The pairs cover a release
  // after its pre-releases, a longer identifier list after its prefix, numbers before words, and 2
  // before 11, which a plain text comparison would reverse.
  const char* ascending[] = {"0.9.9",        "1.0.0-alpha",   "1.0.0-alpha.1", "1.0.0-alpha.beta",
                             "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",    "1.0.0",
                             "1.0.47",       "1.0.48",        "1.2.0",         "10.0.0"};
  for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_LT(*parse_version(ascending[i]), *parse_version(ascending[i + 1]))
        << ascending[i] << " < " << ascending[i + 1];
  }
  // The leading "v" and the build part are dropped while parsing, so they do not affect equality.
  EXPECT_EQ(*parse_version("v1.0.47+build.5"), *parse_version("1.0.47"));
  // Among these are a leading zero, an empty pre-release after the dash and an empty middle
  // number.
  for (const char* bad : {"", "1", "1.0", "1.0.x", "01.0.0", "1.0.0-", "1..0"}) {
    EXPECT_FALSE(parse_version(bad)) << bad;
  }
}

TEST(UpdateManifest, ReadsFlatAndPerPlatformAnswers) {
  auto flat = parse_update_offer(
      Json::parse(R"({"version":"1.0.48","notes":"n","pub_date":"2026-01-01T00:00:00Z",
                      "url":"https://u/p","signature":"sig"})"),
      "linux-x86_64");
  EXPECT_EQ(flat.version, "1.0.48");
  EXPECT_EQ(flat.url, "https://u/p");
  auto per = parse_update_offer(
      Json::parse(
          R"({"version":"1.0.48","platforms":{"linux-x86_64":{"url":"https://a","signature":"s"},
                      "windows-x86_64":{"url":"https://b","signature":"t"}}})"),
      "linux-x86_64");
  // The url must come from the entry of the platform asked for, not from its neighbour.
  EXPECT_EQ(per.url, "https://a");
  EXPECT_EQ(per.signature, "s");
  // In turn: not an object, no signature, an unreadable version, no entry for this platform, and a
  // version that is not a text.
  for (const char* bad :
       {R"([])", R"({"version":"1.0.48","url":"https://a"})",
        R"({"version":"x","url":"u","signature":"s"})",
        R"({"version":"1.0.48","platforms":{"darwin-aarch64":{"url":"u","signature":"s"}}})",
        R"({"version":1,"url":"u","signature":"s"})"}) {
    EXPECT_THROW(parse_update_offer(Json::parse(bad), "linux-x86_64"), std::runtime_error) << bad;
  }
}

TEST(UpdateManifest, FillsTheEndpointTemplate) {
  EXPECT_EQ(fill_endpoint("https://h/api/desktop/updates/{{target}}-{{arch}}/{{current_version}}",
                          "linux", "x86_64", "1.0.47"),
            "https://h/api/desktop/updates/linux-x86_64/1.0.47");
}

// A transport that answers from memory and records what was asked.
class FakeTransport : public Transport {
 public:
  // 204 is the "no update" answer, so a fresh transport offers nothing.
  HttpAnswer answer{204, ""};
  std::string package;
  std::vector<std::string> urls;
  Headers last_headers;

  HttpAnswer get(const std::string& url, const Headers& headers) override {
    urls.push_back(url);
    last_headers = headers;
    return answer;
  }
  std::string download(const std::string& url, const Headers&, const DownloadProgress& p) override {
    urls.push_back(url);
    // Both callbacks are called unchecked, unlike in write_body, so a test that downloads must set
    // both.
    p.started(package.size());
    p.chunk(package.size());
    return package;
  }
};

// Each instance draws a new key pair, but all of them share the same key id bytes.
struct Keys {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
  Keys() {
    // sodium_init returns 1 when it has already run, so any value that is not negative will do.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk.data(), sk.data());
  }
  std::string public_key() const {
    // Two algorithm bytes, an eight-byte key id and then the key. The id must equal the one in
    // sign, or the signature would name another key.
    std::vector<std::uint8_t> raw = {'E', 'd', 9, 9, 9, 9, 9, 9, 9, 9};
    raw.insert(raw.end(), pk.begin(), pk.end());
    const auto text = "untrusted comment: minisign public key\n" + encode_base64(raw) + "\n";
    // The whole two-line text is encoded once more, the form in which the settings carry the key.
    return encode_base64(bytes_of(text));
  }
  // Builds a minisign signature of the prehashed kind: the package is hashed to 64 bytes and the
  // hash is signed.
  std::string sign(std::string_view data, std::string_view version = "1.0.48") const {
    std::array<unsigned char, 64> digest{}, sig{}, global{};
    crypto_generichash(digest.data(), 64, bytes_of(data).data(), data.size(), nullptr, 0);
    crypto_sign_detached(sig.data(), nullptr, digest.data(), 64, sk.data());
    std::vector<std::uint8_t> line = {'E', 'D', 9, 9, 9, 9, 9, 9, 9, 9};
    line.insert(line.end(), sig.begin(), sig.end());
    const std::string comment = "timestamp:1\tfile:vorn\tversion:" + std::string(version);
    // The second signature covers the first one followed by the comment, which ties the version to
    // this package: changing the version text alone would break it.
    std::vector<unsigned char> msg(sig.begin(), sig.end());
    msg.insert(msg.end(), comment.begin(), comment.end());
    crypto_sign_detached(global.data(), nullptr, msg.data(), msg.size(), sk.data());
    const auto text = "untrusted comment: s\n" + encode_base64(line) +
                      "\ntrusted comment: " + comment + "\n" + encode_base64(global) + "\n";
    return encode_base64(bytes_of(text));
  }
};

UpdaterSettings settings_with(const std::string& key) {
  return {{"https://updates.test/api/desktop/updates/{{target}}-{{arch}}/{{current_version}}"},
          key,
          {}};
}

TEST(UpdateClient, IsOffWithoutAKey) {
  FakeTransport transport;
  UpdateClient client(settings_with(""), "1.0.47", transport);
  EXPECT_FALSE(client.enabled());
  EXPECT_EQ(client.check({}), std::nullopt);
  // The client must stop before it reaches the transport.
  EXPECT_TRUE(transport.urls.empty());
}

TEST(UpdateClient, OffersOnlyNewerVersionsAndSendsThePageHeaders) {
  const Keys keys;
  FakeTransport transport;
  UpdateClient client(settings_with(keys.public_key()), "1.0.47", transport);
  ASSERT_TRUE(client.enabled());

  EXPECT_EQ(client.check({{"X-Vorn-Install-Id", "abc"}}), std::nullopt);  // 204
  EXPECT_EQ(transport.last_headers, (Headers{{"X-Vorn-Install-Id", "abc"}}));
  EXPECT_EQ(transport.urls.back(), "https://updates.test/api/desktop/updates/" + platform_target() +
                                       "-" + platform_arch() + "/1.0.47");

  // The running version itself, an older patch, a pre-release of the running version and an older
  // minor: none may be offered.
  for (const char* version : {"1.0.47", "1.0.46", "1.0.47-rc.1", "0.9.0"}) {
    transport.answer = {
        200, Json{{"version", version}, {"url", "https://u/p"}, {"signature", "s"}}.dump()};
    EXPECT_EQ(client.check({}), std::nullopt) << version;
  }
  transport.answer = {
      200, Json{{"version", "1.0.48"}, {"url", "https://u/p"}, {"signature", "s"}}.dump()};
  auto offer = client.check({});
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->version, "1.0.48");

  // The settings hold a single endpoint, so its 500 leaves nothing else to try and check throws.
  transport.answer = {500, ""};
  EXPECT_THROW(client.check({}), std::runtime_error);
}

TEST(UpdateClient, KeepsAPackageOnlyWhenItsSignatureVerifies) {
  const Keys keys;
  FakeTransport transport;
  UpdateClient client(settings_with(keys.public_key()), "1.0.47", transport);
  transport.package = "new program bytes";
  UpdateOffer offer;
  offer.version = "1.0.48";
  offer.url = "https://u/p";
  offer.signature = keys.sign(transport.package);

  std::optional<std::uint64_t> started;
  std::size_t chunks = 0;
  DownloadProgress progress{[&](std::optional<std::uint64_t> n) { started = n; },
                            [&](std::size_t n) { chunks += n; }};
  EXPECT_EQ(client.fetch_verified(offer, {}, progress), transport.package);
  EXPECT_EQ(started, transport.package.size());
  EXPECT_EQ(chunks, transport.package.size());

  // One byte differs while the signature is still that of the earlier bytes.
  transport.package = "new program bytez";
  EXPECT_THROW(client.fetch_verified(offer, {}, progress), std::runtime_error);

  // The key id is the same as before, so the refusal has to come from the signature itself.
  const Keys other;
  offer.signature = other.sign(transport.package);
  EXPECT_THROW(client.fetch_verified(offer, {}, progress), std::runtime_error);

  // The signature fits the bytes again, but 1.0.47 is the running version, so the call throws
  // before any download.
  offer.signature = keys.sign(transport.package);
  offer.version = "1.0.47";
  EXPECT_THROW(client.fetch_verified(offer, {}, progress), std::runtime_error);
}

// An older package keeps its valid signature; offered under a newer number it
// is refused, because the signature names the version it was made for.
TEST(UpdateClient, RefusesAPackageOfferedUnderAnotherVersion) {
  const Keys keys;
  FakeTransport transport;
  UpdateClient client(settings_with(keys.public_key()), "1.0.47", transport);
  transport.package = "old program bytes";
  UpdateOffer offer;
  offer.url = "https://u/p";
  offer.version = "1.0.50";
  const DownloadProgress quiet{[](std::optional<std::uint64_t>) {}, [](std::size_t) {}};
  // An older version, one that is a prefix of "1.0.50" and would slip through a prefix comparison,
  // and an empty one.
  for (const char* signed_for : {"1.0.46", "1.0.5", ""}) {
    offer.signature = keys.sign(transport.package, signed_for);
    try {
      client.fetch_verified(offer, {}, quiet);
      // Reached when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << signed_for;
    } catch (const std::runtime_error& e) {
      // The full text is compared to prove that the version check refused, not the signature
      // check. For the empty version it also shows that the field was found, as a missing one
      // would read "(none)".
      EXPECT_EQ(std::string(e.what()),
                std::string("update signature refused: signed for version ") + signed_for +
                    ", offered as 1.0.50");
    }
  }
  offer.signature = keys.sign(transport.package, "1.0.50");
  EXPECT_EQ(client.fetch_verified(offer, {}, quiet), transport.package);
  // No version field gives nullopt; in the next line the field comes first and ends at the tab.
  EXPECT_EQ(signed_version("timestamp:1 file:vorn"), std::nullopt);
  EXPECT_EQ(signed_version("version:2.0.0\tfile:x"), "2.0.0");
}

TEST(UpdateInstall, ReplacesTheProgramAtomicallyAndKeepsItExecutable) {
  std::string templ = (std::filesystem::temp_directory_path() / "vorn-install-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(templ.data());
  const auto program = dir / "vorn";
  // The temporary stream closes at the end of the statement, so "old" is on disk before the
  // replacement.
  std::ofstream(program) << "old";
  replace_executable(program, "new");
  std::stringstream read;
  read << std::ifstream(program).rdbuf();
  EXPECT_EQ(read.str(), "new");
  EXPECT_NE(std::filesystem::status(program).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
  // One entry left means that no temporary file stayed behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  // The folder does not exist, so creating the temporary file already fails.
  EXPECT_THROW(replace_executable(dir / "missing-folder" / "vorn", "x"), std::runtime_error);
  std::filesystem::remove_all(dir);
}

// The transfer library starts with the first transfer, not with the transport:
// two first transfers at once, to a loopback port nobody listens on, both end
// in the transfer's own error.
TEST(CurlTransport, StartsWithTheFirstTransfers) {
  auto transport = make_curl_transport();
  // Each thread writes its own slot, and the slots are read after both joins, so no lock is
  // needed.
  std::string errors[2];
  auto attempt = [&](int k) {
    try {
      transport->get("https://127.0.0.1:1/", {});
    } catch (const std::runtime_error& e) {
      errors[k] = e.what();
    }
  };
  std::thread first(attempt, 0), second(attempt, 1);
  first.join();
  second.join();
  // rfind with position 0 tests for a prefix. A library that failed to load would give a message
  // starting "update transfers", so libcurl must be installed for this to pass.
  for (const std::string& error : errors)
    EXPECT_EQ(error.rfind("update request failed", 0), 0u) << error;
}

}  // namespace
}  // namespace vorn::services::updater
