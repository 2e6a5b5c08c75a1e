/*
 * Runs a page-driven update in three steps: a check stores the offer it finds under a new id, a
 * download attaches the package to that id once the client has verified it, and an install writes
 * that package over the running executable and drops the id. The stored offers are shared by the
 * commands and guarded by a mutex, which is not held during network or file work. initialize must
 * run before any command, because it creates the client they use.
 */
#include "updater_service.hpp"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "vorn/app.hpp"

namespace vorn {
namespace {

namespace up = services::updater;

// Takes an object or an array of pairs: {"X-Id": "7"} and [["X-Id", "7"]] both give one pair.
// Missing or null gives no headers; a value of another type throws instead of being skipped.
up::Headers read_headers(const CommandCall& call) {
  up::Headers headers;
  auto it = call.args.find("headers");
  if (it == call.args.end() || it->is_null()) return headers;
  if (it->is_object()) {
    for (const auto& [name, value] : it->items()) {
      if (!value.is_string()) {
        throw invalid_args("headers", call.name, args::type_mismatch(value, "a string"));
      }
      headers.emplace_back(name, value.get<std::string>());
    }
  } else if (it->is_array()) {
    for (const auto& pair : *it) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        throw invalid_args("headers", call.name, args::type_mismatch(pair, "a header pair"));
      }
      headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
  } else {
    throw invalid_args("headers", call.name, args::type_mismatch(*it, "a map"));
  }
  return headers;
}

// Progress to the page's callback, on the main thread.
up::DownloadProgress progress_for(const CommandCall& call) {
  auto it = call.args.find("onEvent");
  if (it == call.args.end() || !it->is_number_integer()) return {};
  const auto callback = it->get<long long>();
  App* app = call.app;
  // The task may run after this call has ended, so it holds copies, and the label instead of a
  // Window pointer: if the window has closed meanwhile, it is not found and the event is dropped.
  const std::string label = call.caller.window_label;
  auto send = [app, label, callback](Json message) {
    app->post([app, label, callback, message = std::move(message)] {
      if (Window* window = app->window(label)) {
        window->evaluate_script("window.__VORN_IPC__.runCallback(" + std::to_string(callback) +
                                ", " + message.dump() + ")");
      }
    });
  };
  return {[send](std::optional<std::uint64_t> length) {
            send({{"event", "Started"},
                  {"data", {{"contentLength", length ? Json(*length) : Json(nullptr)}}}});
          },
          [send](std::size_t chunk) {
            send({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
          }};
}

// Called after fetch_verified has returned, so a download that throws does not report Finished.
void finished(const CommandCall& call) {
  auto it = call.args.find("onEvent");
  if (it == call.args.end() || !it->is_number_integer()) return;
  const auto callback = it->get<long long>();
  App* app = call.app;
  const std::string label = call.caller.window_label;
  app->post([app, label, callback] {
    if (Window* window = app->window(label)) {
      window->evaluate_script("window.__VORN_IPC__.runCallback(" + std::to_string(callback) +
                              ", {\"event\":\"Finished\"})");
    }
  });
}

// Linux adds " (deleted)" to the link target once the running file has been unlinked or replaced.
// Cutting it off turns "/opt/app (deleted)" into "/opt/app", the place where a further update
// belongs.
std::filesystem::path running_executable() {
  auto path = std::filesystem::read_symlink("/proc/self/exe").string();
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return path;
}

class UpdaterService : public Service {
 public:
  explicit UpdaterService(std::unique_ptr<up::Transport> transport)
      : Service("updater"), transport_(std::move(transport)) {
    async_command("check", [this](CommandCall& call) -> Json { return check(call); });
    async_command("download", [this](CommandCall& call) -> Json {
      download(call);
      return nullptr;
    });
    async_command("install", [this](CommandCall& call) -> Json {
      install(call);
      return nullptr;
    });
    // An exception from the download ends the command before install.
    async_command("download_and_install", [this](CommandCall& call) -> Json {
      download(call);
      install(call);
      return nullptr;
    });
  }

  void initialize(App& app, const Json& settings) override {
    up::UpdaterSettings parsed;
    if (settings.is_object()) {
      for (const auto& e : settings.value("endpoints", Json::array())) {
        if (e.is_string()) parsed.endpoints.push_back(e.get<std::string>());
      }
      if (auto key = settings.find("pubkey"); key != settings.end() && key->is_string()) {
        parsed.pubkey = key->get<std::string>();
      }
      if (auto ca = settings.find("caFile"); ca != settings.end() && ca->is_string()) {
        parsed.ca_file = ca->get<std::string>();
      }
    }
    // A transport given to the constructor takes precedence, and caFile is then not used.
    if (!transport_) transport_ = up::make_curl_transport(parsed.ca_file);
    // Read here because parsed is moved into the client on the next line.
    const bool has_key = !parsed.pubkey.empty();
    client_.emplace(std::move(parsed), app.context().version, *transport_);
    // A key that is set but unusable stops the start, while a missing key only leaves updates off.
    if (has_key && !client_->enabled()) {
      throw std::runtime_error("the update public key is not a minisign key");
    }
  }

 private:
  struct Pending {
    up::UpdateOffer offer;
    std::optional<std::string> package;
  };

  Json check(CommandCall& call) {
    const auto headers = read_headers(call);
    auto offer = client_->check(headers);
    if (!offer) return nullptr;
    std::lock_guard lock(mutex_);
    const int rid = next_rid_++;
    // The answer is built first because the offer is moved into pending_ below.
    Json answer = {{"rid", rid},
                   {"currentVersion", call.app->context().version},
                   {"version", offer->version},
                   {"date", offer->pub_date.empty() ? Json(nullptr) : Json(offer->pub_date)},
                   {"body", offer->notes},
                   {"rawJson", offer->raw}};
    pending_[rid] = Pending{std::move(*offer), std::nullopt};
    return answer;
  }

  // The upper bound keeps the cast to int from overflowing.
  int rid_of(const CommandCall& call) {
    return static_cast<int>(args::integer(call, "rid", 0, INT32_MAX, "u32"));
  }

  // Returns a copy, so the fetch can run unlocked even if another command erases the entry.
  up::UpdateOffer offer_of(int rid) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(rid);
    if (it == pending_.end()) throw Rejection("no update with this id; check again");
    return it->second.offer;
  }

  void download(CommandCall& call) {
    const int rid = rid_of(call);
    const auto offer = offer_of(rid);
    // The package is kept only once its signature verified.
    auto package = client_->fetch_verified(offer, read_headers(call), progress_for(call));
    finished(call);
    std::lock_guard lock(mutex_);
    pending_[rid].package = std::move(package);
  }

  void install(CommandCall& call) {
    const int rid = rid_of(call);
    std::string package;
    std::string version;
    {
      // Package and version are copied out so that the lock is not held while the executable is
      // replaced.
      std::lock_guard lock(mutex_);
      auto it = pending_.find(rid);
      if (it == pending_.end() || !it->second.package) throw Rejection("download the update first");
      package = *it->second.package;
      version = it->second.offer.version;
    }
    if (!client_->is_newer(version)) throw Rejection("update is not newer than this version");
    up::replace_executable(running_executable(), package);
    // Erased only after the replacement succeeded: if that throws, the package stays and install
    // can be tried again without a download.
    std::lock_guard lock(mutex_);
    pending_.erase(rid);
  }

  // Declared before client_, so it is destroyed after the client that was given a reference to it.
  std::unique_ptr<up::Transport> transport_;
  std::optional<up::UpdateClient> client_;
  std::mutex mutex_;
  std::map<int, Pending> pending_;
  int next_rid_ = 1;
};

}  // namespace

std::unique_ptr<Service> make_updater_service(std::unique_ptr<up::Transport> transport) {
  return std::make_unique<UpdaterService>(std::move(transport));
}

}  // namespace vorn
