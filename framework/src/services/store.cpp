/*
 * Keeps key-value stores for the pages, each a JSON file below the data folder held in memory as
 * an object. load reads a file over its defaults and returns a resource id, by which the other
 * commands, get_store aside, find the store in `stores_`. Edits go through change, which enforces
 * the size limit and writes the file if the store saves automatically; otherwise the save command
 * writes it.
 */
#include "vorn/services/store.hpp"

#include <map>

#include "atomic_file.hpp"
#include "vorn/app.hpp"

namespace vorn {
namespace {

// A store file never grows past this; a change that would is refused.
constexpr std::size_t kMaxStoreFile = 8 * 1024 * 1024;

std::string serialized(const Json& values) {
  return values.dump(2, ' ', false, Json::error_handler_t::replace);
}

// The file's values over the defaults; a file too large or not JSON is refused.
Json read_values(const std::filesystem::path& file, Json values) {
  auto text = read_text_file(file);
  if (!text) return values;
  if (text->size() > kMaxStoreFile)
    throw Rejection("the store file " + file.string() + " is too large");
  Json j = Json::parse(*text, nullptr, false);
  if (!j.is_object()) throw Rejection("the store file " + file.string() + " is not JSON");
  // Replaces whole top-level keys and does not merge nested objects: defaults {"a":1,"b":2} and a
  // file {"b":3} give {"a":1,"b":3}.
  values.update(j);
  return values;
}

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
  // Walks the path part by part: "conf/a.json" passes, while "../a.json" and "conf/./a.json" are
  // refused.
  for (const auto& part : p) ok = ok && part != ".." && part != ".";
  if (!ok) throw invalid_args("path", call.name, "a store path is a relative file name");
  return app.paths().data_dir / p;
}

class StoreService : public Service {
 public:
  StoreService() : Service("store") {
    command("load", [this](CommandCall& call) -> Json {
      const auto file = store_file(*call.app, call);
      // A file loaded before keeps its id and its values, and the options of this call are
      // ignored. Two Store objects for one file would overwrite each other's changes.
      if (auto rid = find(file)) return *rid;
      Store store;
      store.file = file;
      const Json options = call.args.value("options", Json::object());
      if (options.is_object()) {
        if (options.contains("defaults") && options["defaults"].is_object()) {
          store.defaults = options["defaults"];
        }
        // Only the literal false turns saving off; a number, 0 included, or null leaves it on.
        if (options.contains("autoSave")) store.auto_save = options["autoSave"] != false;
      }
      if (serialized(store.defaults).size() > kMaxStoreFile) {
        throw Rejection("the defaults of " + file.string() + " are too large");
      }
      // May throw, and then no id is used up and nothing is stored.
      store.values = read_values(file, store.defaults);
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
      const std::string key = args::text(call, "key");
      Json value = call.args.value("value", Json(nullptr));
      change(s, [&](Json& values) { values[key] = std::move(value); });
      return nullptr;
    });
    command("get", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      auto it = s.values.find(args::text(call, "key"));
      // The second element tells a stored null, [null, true], from a missing key, [null, false].
      if (it == s.values.end()) return Json::array({nullptr, false});
      return Json::array({*it, true});
    });
    command("has", [this](CommandCall& call) -> Json {
      return store(call).values.contains(args::text(call, "key"));
    });
    command("delete", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      const std::string key = args::text(call, "key");
      // Returning here avoids a file write when nothing changes.
      if (!s.values.contains(key)) return false;
      change(s, [&](Json& values) { values.erase(key); });
      return true;
    });
    command("clear", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      // Empties the store without bringing the defaults back; reset is the one that does.
      change(s, [](Json& values) { values = Json::object(); });
      return nullptr;
    });
    command("reset", [this](CommandCall& call) -> Json {
      Store& s = store(call);
      change(s, [&](Json& values) { values = s.defaults; });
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
      // Unsaved changes are dropped. If the file is refused, read_values throws before the
      // assignment and the present values stay.
      s.values = read_values(s.file, s.defaults);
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
    // std::map keeps references to its elements valid when others are added, so the returned
    // Store& stays good while further stores are loaded.
    return it->second;
  }

  static void save(const Store& s) { write_file_atomically(s.file, serialized(s.values)); }

  // Applies `edit` to the values and saves them when the store saves on every
  // change; an edit that would make the file too large is undone and refused.
  template <class Edit>
  static void change(Store& s, Edit&& edit) {
    // A full copy, since the edit may be any change and the resulting size is known only after it.
    Json before = s.values;
    edit(s.values);
    std::string text = serialized(s.values);
    // Checked for stores without automatic saving as well, so the refusal comes at the edit and
    // not at a later save.
    if (text.size() > kMaxStoreFile) {
      s.values = std::move(before);
      throw Rejection("the store " + s.file.filename().string() + " would be larger than " +
                      std::to_string(kMaxStoreFile) + " bytes");
    }
    // Writes the text already measured above rather than serializing again.
    if (s.auto_save) write_file_atomically(s.file, text);
  }

  std::map<std::int64_t, Store> stores_;
  std::int64_t next_rid_ = 1;
};

}  // namespace

std::unique_ptr<Service> make_store_service() { return std::make_unique<StoreService>(); }

}  // namespace vorn
