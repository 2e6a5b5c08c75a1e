#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "minisign.hpp"
#include "update_manifest.hpp"

namespace vorn::services::updater {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpAnswer {
  long status = 0;
  std::string body;
};

struct DownloadProgress {
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  std::function<void(std::size_t chunk_length)> chunk;
};

// HTTPS only, with certificate and host verification. Throws
// std::runtime_error when the transfer fails.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual HttpAnswer get(const std::string& url, const Headers& headers) = 0;
  virtual std::string download(const std::string& url, const Headers& headers,
                               const DownloadProgress& progress) = 0;
};

// `ca_file` (PEM), when given, is the only certificate authority trusted in
// place of the system's: a build made for a test trusts the test's own.
std::unique_ptr<Transport> make_curl_transport(std::string ca_file = {});

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // templates
  std::string pubkey;                  // empty: updates are off
  std::string ca_file;                 // empty: the system's authorities
};

// Finds and fetches updates: never one at or below the running version, and
// never a package whose minisign signature does not verify.
class UpdateClient {
 public:
  UpdateClient(UpdaterSettings settings, std::string current_version, Transport& transport);

  // False when no public key or endpoint is configured.
  bool enabled() const { return key_.has_value() && !settings_.endpoints.empty(); }
  // The newer offer, or nullopt when there is none.
  std::optional<UpdateOffer> check(const Headers& headers);
  // The package bytes, once their signature verified.
  std::string fetch_verified(const UpdateOffer& offer, const Headers& headers,
                             const DownloadProgress& progress);
  bool is_newer(const std::string& version) const;

 private:
  UpdaterSettings settings_;
  std::string current_version_;
  Transport& transport_;
  std::optional<MinisignKey> key_;
};

// "linux-x86_64" and the like.
std::string platform_target();
std::string platform_arch();

// Replaces `executable` with `package` atomically (a file beside it, then a
// rename), keeping it executable. Throws std::runtime_error on failure.
void replace_executable(const std::filesystem::path& executable, const std::string& package);

}  // namespace vorn::services::updater
