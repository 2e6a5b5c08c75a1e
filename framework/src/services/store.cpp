#include "vorn/services/store.hpp"

#include <map>

#include "atomic_file.hpp"
#include "vorn/app.hpp"

namespace vorn {
namespace {

struct Store {
  std::filesystem::path file;
  Json defaults = Json::object();
  Json values = Json::object();
  bool auto_save = true;
};

// A store name is a relative path below the data folder; nothing may climb out.
std::filesystem::path store_file(const App& app, const CommandCall& call) {
  const std::string name = args::text(call, "path");
  const std::filesystem::path p(name);
  bool ok = !name.empty() && p.is_relative();
  for (const auto& part : p) ok = ok && part != ".." && part != ".";
  if (!ok) throw invalid_args("path", call.name, "a store path is a relative file name");
  return app.paths().data_dir / p;
}

class StoreService : public Service {
 public:
  StoreService() : Service("store") {
    command("load", [this](CommandCall& call) -> Json {
      const auto file = store_file(*call.app, call);
      if (auto rid = find(file)) return *rid;
      Store store;
      store.file = file;
      const Json options = call.args.value("options", Json::object());
      if (options.is_object()) {
        if (options.contains("defaults") && options["defaults"].is_object()) {
          store.defaults = options["defaults"];
        }
        if (options.contains("autoSave")) store.auto_save = options["autoSave"] != false;
      }
      store.values = store.defaults;
      if (auto text = read_text_file(file)) {
        Json j = Json::parse(*text, nullptr, false);
        if (!j.is_object()) throw Rejection("the store file " + file.string() + " is not JSON");
        store.values.update(j);
      }
      const std::int64_t rid = next_rid_++;
      stores_[rid] = std::move(store);
      return rid;
    });
    command("get_store", [this](CommandCall& call) -> Json {
      auto rid = find(store_file(*call.app, call));
      return rid ? Json(*rid) : Json(nullptr);
    });
    command("set", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      s.values[args::text(call, "key")] = call.args.value("value", Json(nullptr));
      changed(s);
      return nullptr;
    });
    command("get", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      auto it = s.values.find(args::text(call, "key"));
      if (it == s.values.end()) return Json::array({nullptr, false});
      return Json::array({*it, true});
    });
    command("has", [this](CommandCall& call) -> Json {
      return store(call).values.contains(args::text(call, "key"));
    });
    command("delete", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      const bool removed = s.values.erase(args::text(call, "key")) > 0;
      if (removed) changed(s);
      return removed;
    });
    command("clear", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      s.values = Json::object();
      changed(s);
      return nullptr;
    });
    command("reset", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      s.values = s.defaults;
      changed(s);
      return nullptr;
    });
    command("keys", [this](CommandCall& call) -> Json {
      Json out = Json::array();
      for (auto& [k, v] : store(call).values.items()) out.push_back(k);
      return out;
    });
    command("values", [this](CommandCall& call) -> Json {
      Json out = Json::array();
      for (auto& [k, v] : store(call).values.items()) out.push_back(v);
      return out;
    });
    command("entries", [this](CommandCall& call) -> Json {
      Json out = Json::array();
      for (auto& [k, v] : store(call).values.items()) out.push_back(Json::array({k, v}));
      return out;
    });
    command("length", [this](CommandCall& call) -> Json { return store(call).values.size(); });
    command("reload", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      Json values = s.defaults;
      if (auto text = read_text_file(s.file)) {
        Json j = Json::parse(*text, nullptr, false);
        if (!j.is_object()) throw Rejection("the store file " + s.file.string() + " is not JSON");
        values.update(j);
      }
      s.values = std::move(values);
      return nullptr;
    });
    command("save", [this](CommandCall& call) -> Json {
      save(store(call));
      return nullptr;
    });
  }

 private:
  std::optional<std::int64_t> find(const std::filesystem::path& file) const {
    for (const auto& [rid, s] : stores_) {
      if (s.file == file) return rid;
    }
    return std::nullopt;
  }

  Store& store(const CommandCall& call) {
    const Json& rid = args::required(call, "rid");
    if (!rid.is_number_integer())
      throw invalid_args("rid", call.name, args::type_mismatch(rid, "u32"));
    auto it = stores_.find(rid.get<std::int64_t>());
    if (it == stores_.end()) throw Rejection("resource id " + rid.dump() + " is invalid");
    return it->second;
  }

  static void save(const Store& s) { write_file_atomically(s.file, s.values.dump(2)); }
  static void changed(const Store& s) {
    if (s.auto_save) save(s);
  }

  std::map<std::int64_t, Store> stores_;
  std::int64_t next_rid_ = 1;
};

}  // namespace

std::unique_ptr<Service> make_store_service() { return std::make_unique<StoreService>(); }

}  // namespace vorn
