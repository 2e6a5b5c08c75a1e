/*
 * Parses and orders versions, reads an endpoint's answer into an UpdateOffer and fills endpoint
 * templates. parse_version splits the text and hands the three numbers to number, which
 * compare_pre also uses to tell numeric identifiers from words. parse_update_offer rejects a
 * version that does not parse, so an offer it returns can be compared.
 */
#include "update_manifest.hpp"

#include <charconv>
#include <stdexcept>

namespace vorn::services::updater {
namespace {

std::optional<std::uint64_t> number(std::string_view text) {
  // "0" passes, "01" does not. The test after from_chars refuses trailing characters and values
  // too large for 64 bits.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t out = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return out;
}

// Pre-release identifiers compare numerically when both are numbers.
std::strong_ordering compare_pre(std::string_view a, std::string_view b) {
  if (a == b) return std::strong_ordering::equal;
  // An empty pre-release means a full release, which ranks above its pre-releases.
  if (a.empty()) return std::strong_ordering::greater;
  if (b.empty()) return std::strong_ordering::less;
  while (!a.empty() && !b.empty()) {
    // One dot-separated identifier is compared per round. For "beta.2" and "beta.11" the first
    // round is equal and the second compares 2 with 11 as numbers.
    const auto da = a.find('.'), db = b.find('.');
    const auto pa = a.substr(0, da), pb = b.substr(0, db);
    const auto na = number(pa), nb = number(pb);
    std::strong_ordering order = std::strong_ordering::equal;
    if (na && nb) {
      order = *na <=> *nb;
    } else if (na) {
      order = std::strong_ordering::less;
    } else if (nb) {
      order = std::strong_ordering::greater;
    } else {
      order = pa.compare(pb) <=> 0;
    }
    if (order != 0) return order;
    a = da == std::string_view::npos ? std::string_view{} : a.substr(da + 1);
    b = db == std::string_view::npos ? std::string_view{} : b.substr(db + 1);
  }
  // The side with identifiers left is greater: "alpha" against "alpha.1" ends as 0 against 1, so
  // less.
  return a.size() <=> b.size();
}

// A missing or null member reads as empty, leaving the caller to decide whether it was required;
// another type throws.
std::string text_member(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string())
    throw std::runtime_error(std::string("update field `") + key + "` is not a text");
  return it->get<std::string>();
}

}  // namespace

std::strong_ordering Version::operator<=>(const Version& other) const {
  if (auto c = major <=> other.major; c != 0) return c;
  if (auto c = minor <=> other.minor; c != 0) return c;
  if (auto c = patch <=> other.patch; c != 0) return c;
  return compare_pre(pre_release, other.pre_release);
}

std::optional<Version> parse_version(std::string_view text) {
  if (text.starts_with('v')) text.remove_prefix(1);
  // Cut before the dash is looked for, so "1.0.0+a-b" has no pre-release.
  if (auto plus = text.find('+'); plus != std::string_view::npos) text = text.substr(0, plus);
  Version v;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    v.pre_release = std::string(text.substr(dash + 1));
    if (v.pre_release.empty()) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto d1 = text.find('.');
  const auto d2 = d1 == std::string_view::npos ? d1 : text.find('.', d1 + 1);
  if (d2 == std::string_view::npos) return std::nullopt;
  auto ma = number(text.substr(0, d1));
  auto mi = number(text.substr(d1 + 1, d2 - d1 - 1));
  auto pa = number(text.substr(d2 + 1));
  if (!ma || !mi || !pa) return std::nullopt;
  v.major = *ma;
  v.minor = *mi;
  v.patch = *pa;
  return v;
}

UpdateOffer parse_update_offer(const Json& answer, std::string_view platform) {
  if (!answer.is_object()) throw std::runtime_error("update answer is not an object");
  UpdateOffer offer;
  offer.raw = answer;
  offer.version = text_member(answer, "version");
  offer.notes = text_member(answer, "notes");
  offer.pub_date = text_member(answer, "pub_date");
  // The url and signature are read through this pointer, from the platform's entry if there is a
  // `platforms` member; the version, notes and date stay at the top level.
  const Json* source = &answer;
  if (auto platforms = answer.find("platforms"); platforms != answer.end()) {
    if (!platforms->is_object()) throw std::runtime_error("update `platforms` is not an object");
    auto entry = platforms->find(platform);
    if (entry == platforms->end() || !entry->is_object()) {
      throw std::runtime_error("no update for platform " + std::string(platform));
    }
    source = &*entry;
  }
  offer.url = text_member(*source, "url");
  offer.signature = text_member(*source, "signature");
  if (!parse_version(offer.version)) throw std::runtime_error("update version is not valid");
  if (offer.url.empty() || offer.signature.empty()) {
    throw std::runtime_error("update answer lacks its url or signature");
  }
  return offer;
}

std::string fill_endpoint(std::string_view templ, std::string_view target, std::string_view arch,
                          std::string_view current_version) {
  std::string out(templ);
  const std::pair<std::string_view, std::string_view> fields[] = {
      {"{{target}}", target}, {"{{arch}}", arch}, {"{{current_version}}", current_version}};
  for (const auto& [name, value] : fields) {
    for (auto at = out.find(name); at != std::string::npos;
         at = out.find(name, at + value.size())) {
      out.replace(at, name.size(), value);
    }
  }
  return out;
}

}  // namespace vorn::services::updater
