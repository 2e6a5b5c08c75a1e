/*
 * Asks the configured endpoints for an offer, downloads the package it names, checks it and swaps
 * it in for the program on disk. UpdateClient makes the decisions and reaches the network through
 * a Transport. The curl-backed one builds a fresh handle per request and collects the body in
 * memory through a write callback. The calls run in the order check, fetch_verified,
 * replace_executable; the last does no checking of its own, so it must be given bytes that
 * fetch_verified returned. Failures travel as std::runtime_error.
 */
#include "update_client.hpp"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vorn::services::updater {
namespace {

// 1 GiB. The body is held in memory, so this also bounds what one transfer can use; get and
// download share the limit through write_body.
constexpr std::uint64_t kMaxPackageBytes = 1ull << 30;

bool is_https(std::string_view url) {
  return url.size() > 8 && (url.substr(0, 8) == "https://" || url.substr(0, 8) == "HTTPS://");
}

// A line break in a name or value would start another header line, and a colon in a name would
// move the point where the name ends.
void check_headers(const Headers& headers) {
  for (const auto& [name, value] : headers) {
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
      throw std::runtime_error("invalid request header " + name);
    }
  }
}

// The transfer library, and the TLS and protocol libraries under it, are
// loaded with the first transfer: most runs never check for an update, and
// linking them in costs every run a few megabytes of mapped and relocated
// pages. Its soname has been stable for as long as its current API has been.
constexpr const char* kTransferLibrary = "libcurl.so.4";

// The types mirror the libcurl prototypes. The two ellipses must stay, because variadic functions
// may be called differently from ordinary ones.
struct CurlApi {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

template <typename F>
void bind(void* library, F& slot, const char* name) {
  // F is deduced from the field, so the cast gives each symbol the type declared in CurlApi.
  slot = reinterpret_cast<F>(dlsym(library, name));
  if (slot == nullptr) throw std::runtime_error(std::string("update transfers: no ") + name);
}

const CurlApi& curl_api() {
  // A local static is initialised once even when several threads arrive together, so global_init
  // is not run twice at the same time. If the lambda throws, the static stays unset and the next
  // call tries again. The library is never closed, since the pointers must remain valid for the
  // rest of the run.
  static const CurlApi api = [] {
    void* library = dlopen(kTransferLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      // dlerror may return null, and a std::string must not be built from null.
      const char* why = dlerror();
      throw std::runtime_error(std::string("update transfers unavailable: ") +
                               (why != nullptr ? why : kTransferLibrary));
    }
    CurlApi a{};
    bind(library, a.global_init, "curl_global_init");
    bind(library, a.easy_init, "curl_easy_init");
    bind(library, a.easy_setopt, "curl_easy_setopt");
    bind(library, a.easy_perform, "curl_easy_perform");
    bind(library, a.easy_getinfo, "curl_easy_getinfo");
    bind(library, a.easy_cleanup, "curl_easy_cleanup");
    bind(library, a.easy_strerror, "curl_easy_strerror");
    bind(library, a.slist_append, "curl_slist_append");
    bind(library, a.slist_free_all, "curl_slist_free_all");
    a.global_init(CURL_GLOBAL_DEFAULT);
    return a;
  }();
  return api;
}

class Curl {
 public:
  Curl(const std::string& url, const Headers& headers, const std::string& ca_file)
      : api_(curl_api()), handle_(api_.easy_init()) {
    if (!handle_) throw std::runtime_error("could not start a transfer");
    check_headers(headers);
    for (const auto& [name, value] : headers) {
      // slist_append copies the text, so the temporary string may die at the end of the statement.
      list_ = api_.slist_append(list_, (name + ": " + value).c_str());
    }
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_HTTPHEADER, list_);
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file.empty()) set(CURLOPT_CAINFO, ca_file.c_str());
    set(CURLOPT_CONNECTTIMEOUT, 30L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, "vorn-updater");
  }
  ~Curl() {
    // The handle refers to this list without copying it, so the list has to last until the
    // transfer is over. Without headers it is null, which libcurl accepts here.
    api_.slist_free_all(list_);
    api_.easy_cleanup(handle_);
  }
  Curl(const Curl&) = delete;
  Curl& operator=(const Curl&) = delete;

  template <typename T>
  void set(CURLoption option, T value) {
    // The call is variadic and converts nothing to the option's type: numeric options need a long,
    // hence suffixes such as 1L.
    api_.easy_setopt(handle_, option, value);
  }
  template <typename T>
  void info(CURLINFO what, T* out) {
    api_.easy_getinfo(handle_, what, out);
  }

  // Blocks until the transfer ends. An HTTP error status is returned like any other unless
  // CURLOPT_FAILONERROR is set, as download does.
  long perform() {
    const CURLcode rc = api_.easy_perform(handle_);
    if (rc != CURLE_OK)
      throw std::runtime_error(std::string("update request failed: ") + api_.easy_strerror(rc));
    long status = 0;
    info(CURLINFO_RESPONSE_CODE, &status);
    return status;
  }

 private:
  const CurlApi& api_;
  CURL* handle_;
  curl_slist* list_ = nullptr;
};

// State of one transfer, reached by write_body through CURLOPT_WRITEDATA. With get, progress and
// transfer stay null; when progress is set, transfer must be set too.
struct Sink {
  std::string body;
  const DownloadProgress* progress = nullptr;
  Curl* transfer = nullptr;
  bool started = false;
  bool too_large = false;
};

size_t write_body(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // Tested before appending, so the body never grows past the limit. Returning a count other than
  // n makes libcurl abort with a write error.
  if (sink->body.size() + n > kMaxPackageBytes) {
    sink->too_large = true;
    return 0;
  }
  if (sink->progress) {
    if (!sink->started) {
      sink->started = true;
      // The length is asked for at the first chunk, when the response headers are already in.
      // libcurl reports -1 for an unknown length, which becomes nullopt.
      curl_off_t length = -1;
      sink->transfer->info(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (sink->progress->started) {
        sink->progress->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
      }
    }
    if (sink->progress->chunk) sink->progress->chunk(n);
  }
  sink->body.append(data, n);
  return n;
}

class CurlTransport : public Transport {
 public:
  explicit CurlTransport(std::string ca_file) : ca_file_(std::move(ca_file)) {}

  HttpAnswer get(const std::string& url, const Headers& headers) override {
    if (!is_https(url)) throw std::runtime_error("update addresses must use HTTPS");
    Curl curl(url, headers, ca_file_);
    Sink sink;
    curl.set(CURLOPT_WRITEFUNCTION, write_body);
    curl.set(CURLOPT_WRITEDATA, &sink);
    // Limits the whole request to 60 seconds. download sets no such limit, as a large package can
    // take longer.
    curl.set(CURLOPT_TIMEOUT, 60L);
    const long status = curl.perform();
    return {status, std::move(sink.body)};
  }

  std::string download(const std::string& url, const Headers& headers,
                       const DownloadProgress& progress) override {
    if (!is_https(url)) throw std::runtime_error("update addresses must use HTTPS");
    Curl curl(url, headers, ca_file_);
    Sink sink;
    sink.progress = &progress;
    sink.transfer = &curl;
    curl.set(CURLOPT_WRITEFUNCTION, write_body);
    curl.set(CURLOPT_WRITEDATA, &sink);
    // Statuses from 400 up make perform throw; the test for 200 below catches the rest. A 404 ends
    // as "update request failed", a 204 as "update download answered 204".
    curl.set(CURLOPT_FAILONERROR, 1L);
    long status = 0;
    try {
      status = curl.perform();
    } catch (const std::runtime_error&) {
      // libcurl would report the refusal as a plain write error; the flag recovers the real cause.
      if (sink.too_large) throw std::runtime_error("update package is too large");
      throw;
    }
    if (status != 200)
      throw std::runtime_error("update download answered " + std::to_string(status));
    // A member is not moved implicitly on return, so without std::move the package would be
    // copied.
    return std::move(sink.body);
  }

 private:
  std::string ca_file_;
};

}  // namespace

std::unique_ptr<Transport> make_curl_transport(std::string ca_file) {
  return std::make_unique<CurlTransport>(std::move(ca_file));
}

std::string platform_target() { return "linux"; }

std::string platform_arch() {
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  std::string machine = name.machine;
  // Both names mean the same architecture; offers and endpoints are looked up under "x86_64".
  // Other names pass unchanged.
  return machine == "amd64" ? "x86_64" : machine;
}

// The transport is kept by reference and must outlive the client. An empty key leaves key_ unset,
// which turns enabled() off.
UpdateClient::UpdateClient(UpdaterSettings settings, std::string current_version,
                           Transport& transport)
    : settings_(std::move(settings)),
      current_version_(std::move(current_version)),
      transport_(transport) {
  if (!settings_.pubkey.empty()) key_ = parse_minisign_key(settings_.pubkey);
}

bool UpdateClient::is_newer(const std::string& version) const {
  const auto offered = parse_version(version);
  const auto current = parse_version(current_version_);
  // False when either version does not parse, so an unreadable number never counts as newer.
  return offered && current && *offered > *current;
}

// Endpoints are tried in order, and the first usable answer decides: a 204 or an offer that is not
// newer ends the search without asking the others. Other statuses, failed transfers and malformed
// answers move on to the next, and the last error is thrown if none is left.
std::optional<UpdateOffer> UpdateClient::check(const Headers& headers) {
  if (!enabled()) return std::nullopt;
  std::string last_error = "no update endpoint answered";
  for (const auto& templ : settings_.endpoints) {
    const auto url = fill_endpoint(templ, platform_target(), platform_arch(), current_version_);
    try {
      const auto answer = transport_.get(url, headers);
      if (answer.status == 204) return std::nullopt;
      if (answer.status != 200) {
        last_error = "update endpoint answered " + std::to_string(answer.status);
        continue;
      }
      auto offer =
          parse_update_offer(Json::parse(answer.body), platform_target() + "-" + platform_arch());
      if (!is_newer(offer.version)) return std::nullopt;
      return offer;
    } catch (const std::exception& e) {
      last_error = e.what();
    }
  }
  throw std::runtime_error(last_error);
}

std::string UpdateClient::fetch_verified(const UpdateOffer& offer, const Headers& headers,
                                         const DownloadProgress& progress) {
  if (!key_) throw std::runtime_error("updates are not configured");
  // Repeated here because the offer comes from the caller and need not have passed through check.
  if (!is_newer(offer.version)) throw std::runtime_error("update is not newer than this version");
  auto package = transport_.download(offer.url, headers, progress);
  const auto bytes =
      std::span(reinterpret_cast<const std::uint8_t*>(package.data()), package.size());
  std::string comment;
  if (auto refusal = verify_minisign(*key_, offer.signature, bytes, &comment)) {
    throw std::runtime_error("update signature refused: " + *refusal);
  }
  // The version is signed with the package: an older, validly signed package
  // offered under a newer number is refused.
  const auto version = signed_version(comment);
  // Compared as text, not by precedence: equal versions spelled differently do not match.
  if (!version || *version != offer.version) {
    throw std::runtime_error("update signature refused: signed for version " +
                             version.value_or("(none)") + ", offered as " + offer.version);
  }
  return package;
}

void replace_executable(const std::filesystem::path& executable, const std::string& package) {
  const auto folder = executable.parent_path();
  // The temporary file sits in the same folder because rename cannot cross file systems.
  std::string temp = (folder / ("." + executable.filename().string() + ".update-XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    throw std::runtime_error("update install failed: cannot write " + folder.string() + ": " +
                             std::strerror(errno));
  }
  auto fail = [&](const char* what) {
    // The message is built first, since close and unlink may change errno.
    const std::string error =
        std::string("update install failed: ") + what + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    throw std::runtime_error(error);
  };
  std::string_view rest = package;
  while (!rest.empty()) {
    // write may take fewer bytes than asked, so the loop drops what was written and goes on with
    // the rest.
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write");
    rest.remove_prefix(static_cast<size_t>(n));
  }
  // mkstemp creates the file for its owner to read and write, without execute permission.
  if (::fchmod(fd, 0755) != 0) fail("chmod");
  // Data is flushed before the rename, so that a crash does not leave the program's name on a
  // half-written file.
  if (::fsync(fd) != 0) fail("sync");
  // fail is not used here, because it would close the descriptor a second time.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    throw std::runtime_error(std::string("update install failed: close: ") + std::strerror(errno));
  }
  if (::rename(temp.c_str(), executable.c_str()) != 0) {
    const std::string error = std::string("update install failed: rename: ") + std::strerror(errno);
    ::unlink(temp.c_str());
    throw std::runtime_error(error);
  }
}

}  // namespace vorn::services::updater
