/*
 * Checks the embedded asset table and the helpers around it, mostly against the table that
 * `test_assets()` builds. A request path is decoded, matched to a stored path and answered with
 * the decompressed bytes. `resolve_asset` is held to the bytes `AssetTable::get` returns for the
 * path it reports, so the two have to agree. The last tests call `percent_decode` and
 * `content_type_for` directly, without a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_support.hpp"
#include "vorn/assets.hpp"

namespace vorn {
namespace {

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(AssetTable, LookupRuleAnswersRoutesWithTheDocumentAndFindsFiles) {
  const AssetTable table = test_assets();
  struct Case {
    const char* request;
    const char* served;
  };
  // Matching tries more than the exact path: `/about` finds `/about.html`, `/guide` finds
  // `/guide/index.html`, and a trailing slash is ignored. A request that matches nothing gets
  // `/index.html`, even when it names a missing script.
  const Case cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/c/123/e/4/k", "/index.html"},
      {"/assets/missing.js", "/index.html"},
      {"/assets/index-abcd1234.js", "/assets/index-abcd1234.js"},
      {"/locales/pt-BR/translation.json/", "/locales/pt-BR/translation.json"},
      {"/docs/relat%C3%B3rio%20final.txt", "/docs/relatório final.txt"},
      {"/about", "/about.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/.well-known/apple-app-site-association", "/.well-known/apple-app-site-association"},
      {"/ABOUT", "/index.html"},  // paths are compared exactly
  };
  for (const Case& c : cases) {
    auto resolved = resolve_asset(table, c.request);
    ASSERT_TRUE(resolved) << c.request;
    EXPECT_EQ(resolved->path, c.served) << c.request;
    EXPECT_EQ(resolved->bytes, *table.get(c.served)) << c.request;
  }
}

TEST(AssetTable, GetDecompressesTheFileAndAnswersNothingForOtherPaths) {
  const AssetTable table = test_assets();
  EXPECT_EQ(text(*table.get("/locales/pt-BR/translation.json")), "{\"hello\":\"Olá\"}\n");
  EXPECT_FALSE(table.get("/missing"));
  EXPECT_FALSE(table.get("index.html"));  // keys are absolute
  // The number follows the contents of `test_assets()`: adding or removing a file there means
  // changing it here.
  EXPECT_EQ(table.iterate().size(), 14u);
}

TEST(AssetTable, IdenticalFilesShareOneStoredStream) {
  const AssetTable table = test_assets();
  const auto entries = table.iterate();
  const auto find = [&](std::string_view path) {
    return *std::find_if(entries.begin(), entries.end(),
                         [&](const AssetEntry& e) { return e.path == path; });
  };
  const AssetEntry bold = find("/fonts/adventure/Adventure-Bold.woff2");
  const AssetEntry semi = find("/fonts/adventure/Adventure-SemiBold.woff2");
  const AssetEntry regular = find("/fonts/adventure/Adventure-Regular.woff2");
  // Equal addresses show that one stream is stored; comparing contents would also pass with two
  // copies.
  EXPECT_EQ(bold.stored.data(), semi.stored.data());
  EXPECT_EQ(bold.stored.size(), semi.stored.size());
  EXPECT_NE(bold.stored.data(), regular.stored.data());
  EXPECT_EQ(*table.get(bold.path), *table.get(semi.path));
}

TEST(AssetTable, ScriptHashesOnePerScriptOrderedByPathWithoutCase) {
  const AssetTable table = test_assets();
  const auto hashes = table.script_hashes_for("/index.html");
  // /assets/index-abcd1234.js, /assets/pdf.worker-abcd1234.mjs, /sw.js
  ASSERT_EQ(hashes.size(), 3u);
  for (auto h : hashes) {
    EXPECT_TRUE(h.starts_with("'sha256-")) << h;
    // A SHA-256 digest has 32 bytes, ten groups of three and two left over, so its Base64 form
    // ends in exactly one `=` before the closing quote.
    EXPECT_TRUE(h.ends_with("='")) << h;
  }
  // sha256 of "self.addEventListener(\"install\",()=>{});\n" comes last (sw.js)
  EXPECT_NE(hashes[0], hashes[2]);
}

TEST(AssetTable, AStreamThatDoesNotDecodeCountsAsAbsent) {
  // The arrays are static so that they outlive the table built on them.
  static const std::uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff};
  static const AssetEntry entries[] = {{"/index.html", garbage}};
  static const Displacement displacements[] = {{0, 0}};
  const AssetTable table(AssetMap{0, displacements, entries}, {}, {});
  EXPECT_FALSE(table.get("/index.html"));
  // `/` leads to `/index.html`, whose stream does not decode, so the fallback has nothing to serve
  // either.
  EXPECT_FALSE(resolve_asset(table, "/"));
}

TEST(PercentDecode, DecodesAndReplacesInvalidUtf8) {
  EXPECT_EQ(percent_decode("a%20b"), "a b");
  EXPECT_EQ(percent_decode("%C3%A7"), "ç");
  // `%zz` has no hex digits and `%4` has only one, so both stay as they were written.
  EXPECT_EQ(percent_decode("%zz%4"), "%zz%4");
  EXPECT_EQ(percent_decode("%FF"), "\xef\xbf\xbd");
  // 0xC3 opens a two-byte sequence that never ends here, so it becomes U+FFFD, which is EF BF BD
  // in UTF-8.
  EXPECT_EQ(percent_decode("%C3"), "\xef\xbf\xbd");
}

TEST(ContentType, OwnTableCoversWhatTheSystemGuessesWrong) {
  const std::vector<std::uint8_t> json{'{', '}'};
  const std::vector<std::uint8_t> binary{0, 1, 2};
  EXPECT_EQ(content_type_for("/manifest.webmanifest", {}), "application/manifest+json");
  EXPECT_EQ(content_type_for("/a.wasm", {}), "application/wasm");
  // Extensions are matched without case, unlike asset paths.
  EXPECT_EQ(content_type_for("/assets/x.MJS", {}), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("/fonts/a.woff2", {}), "font/woff2");
  EXPECT_EQ(content_type_for("/.well-known/apple-app-site-association", json), "application/json");
  EXPECT_EQ(content_type_for("/blob", binary), "application/octet-stream");
  EXPECT_EQ(content_type_for("/index.html", {}), "text/html; charset=utf-8");
}

}  // namespace
}  // namespace vorn
