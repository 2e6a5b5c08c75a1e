/*
 * Carries command calls between the page's JavaScript and native code as JSON text. A call starts
 * in the page script's invoke, crosses to the forwarder as a DOM event and is posted from there as
 * the text that parse_bridge_request takes apart. The text from bridge_answer travels the same way
 * back and settles the promise filed under its id. run_callback_script is the separate path by
 * which native code hands a payload to a callback the page registered.
 */
#include "bridge.hpp"

namespace vorn {

std::string bridge_page_script(const std::string& window_label) {
  // Details travel as JSON strings: objects do not cross script worlds.
  static const char* kScript = R"JS((() => {
  if (window.__VORN_IPC__) return;
  const pending = new Map();
  const callbacks = new Map();
  let nextRequest = 1;
  let nextCallback = 1;
  document.addEventListener("vorn-ipc:response", (event) => {
    if (typeof event.detail !== "string") return;
    let answer;
    try { answer = JSON.parse(event.detail); } catch { return; }
    const waiting = pending.get(answer.id);
    if (!waiting) return;
    pending.delete(answer.id);
    if (answer.ok) waiting.resolve(answer.value); else waiting.reject(answer.error);
  });
  const ipc = {
    invoke(cmd, args) {
      return new Promise((resolve, reject) => {
        const id = nextRequest++;
        pending.set(id, { resolve, reject });
        const detail = JSON.stringify({ id, cmd, args: args === undefined ? {} : args });
        document.dispatchEvent(new CustomEvent("vorn-ipc:request", { detail }));
      });
    },
    transformCallback(cb, once) {
      const id = nextCallback++;
      callbacks.set(id, (payload) => {
        if (once) callbacks.delete(id);
        return cb(payload);
      });
      return id;
    },
    unregisterCallback(id) { callbacks.delete(id); },
    runCallback(id, payload) {
      const cb = callbacks.get(id);
      if (cb) cb(payload);
    },
    metadata: Object.freeze({ windowLabel: __LABEL__ }),
  };
  Object.defineProperty(window, "__VORN_IPC__", { value: Object.freeze(ipc), configurable: false, writable: false });
  Object.defineProperty(window, "isVornShell", { value: true, configurable: false, writable: false });
})();
)JS";
  std::string script = kScript;
  const std::string marker = "__LABEL__";
  // Dumping the label as JSON gives a quoted and escaped literal, so a label main is inserted with
  // its quotes and a quote inside a label cannot end the string.
  script.replace(script.find(marker), marker.size(), Json(window_label).dump());
  return script;
}

// A request whose detail does not parse is dropped, as there is no id to answer under. A rejected
// post becomes an answer with ok false, so the page's promise still settles.
std::string bridge_forwarder_script() {
  return R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vorn;
  if (!handler) return;
  document.addEventListener("vorn-ipc:request", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    let id = null;
    try { id = JSON.parse(detail).id; } catch { return; }
    const respond = (text) =>
      document.dispatchEvent(new CustomEvent("vorn-ipc:response", { detail: text }));
    handler.postMessage(detail).then(
      (answer) => respond(answer),
      (error) => respond(JSON.stringify({ id, ok: false, error: String(error && error.message || error) })),
    );
  });
})();
)JS";
}

namespace {

// Walks a request without building it: refuses nesting deeper than the limit
// (a deep value costs memory and stack in every later step) and remembers the
// top-level integer `id`, so that a request which fails to parse further on
// is still answered under its id.
class RequestScan final : public nlohmann::json_sax<Json> {
 public:
  Json id;
  bool too_deep = false;

  bool null() override { return value(nullptr); }
  bool boolean(bool v) override { return value(v); }
  bool number_integer(number_integer_t v) override { return value(v); }
  bool number_unsigned(number_unsigned_t v) override { return value(v); }
  // Only an integer can be an id, so other values are passed on as null; the call is still needed
  // to clear at_id_.
  bool number_float(number_float_t, const string_t&) override { return value(nullptr); }
  bool string(string_t&) override { return value(nullptr); }
  bool binary(binary_t&) override { return value(nullptr); }
  bool start_object(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    // Depth 1 is the inside of the outermost container, so the id in {"args":{"id":7}}, at depth
    // 2, is not taken.
    at_id_ = depth_ == 1 && k == "id";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool value(Json v) {
    if (at_id_ && v.is_number_integer()) id = std::move(v);
    at_id_ = false;
    return true;
  }
  // Clearing at_id_ keeps the 5 in {"id":[5]} from passing as the id. Returning false ends the
  // scan: level 64 is still accepted, level 65 is not.
  bool open() {
    at_id_ = false;
    if (++depth_ > kMaxRequestDepth) too_deep = true;
    return !too_deep;
  }
  bool close() {
    --depth_;
    return true;
  }
  std::size_t depth_ = 0;
  bool at_id_ = false;
};

}  // namespace

std::optional<BridgeRequest> parse_bridge_request(const std::string& message, Json& id,
                                                  std::string& error) {
  id = nullptr;
  RequestScan scan;
  // The size is tested first, so an oversized message is not scanned at all and its id stays null.
  const bool well_formed = message.size() <= kMaxRequestBytes &&
                           Json::sax_parse(message, &scan, Json::input_format_t::json, false);
  if (!well_formed) {
    id = scan.id;
    if (message.size() > kMaxRequestBytes) {
      error = "invalid request: larger than " + std::to_string(kMaxRequestBytes) + " bytes";
    } else if (scan.too_deep) {
      error = "invalid request: nested deeper than " + std::to_string(kMaxRequestDepth) + " levels";
    } else {
      error = "invalid request: not a JSON object";
    }
    return std::nullopt;
  }
  // The tree is built only now that its depth is known to be bounded. The scan accepts other JSON
  // values too, so an array or a bare number is refused here.
  Json parsed = Json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "invalid request: not a JSON object";
    return std::nullopt;
  }
  if (auto it = parsed.find("id"); it != parsed.end() && it->is_number_integer()) id = *it;
  if (id.is_null()) {
    error = "invalid request: `id` must be an integer";
    return std::nullopt;
  }
  auto cmd = parsed.find("cmd");
  if (cmd == parsed.end() || !cmd->is_string()) {
    error = "invalid request: `cmd` must be a string";
    return std::nullopt;
  }
  // Missing and null args both become an empty object, so a parsed request always carries an
  // object.
  Json args = Json::object();
  if (auto it = parsed.find("args"); it != parsed.end() && !it->is_null()) {
    if (!it->is_object()) {
      error = "invalid request: `args` must be an object";
      return std::nullopt;
    }
    args = std::move(*it);
  }
  return BridgeRequest{id, cmd->get<std::string>(), std::move(args)};
}

std::string bridge_answer(const Json& id, bool ok, const Json& value_or_error) {
  Json answer = {{"id", id}, {"ok", ok}};
  // One of the two keys is present, the one the page script reads for that ok:
  // {"id":3,"ok":true,"value":5} resolves, and a false ok rejects with error.
  answer[ok ? "value" : "error"] = value_or_error;
  // Replace invalid UTF-8 instead of throwing: a command's text may carry it.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The leading test makes the script do nothing in a document without the bridge object; a handler
// number that is no longer registered is ignored by runCallback.
std::string run_callback_script(std::int64_t handler, const Json& payload) {
  return "window.__VORN_IPC__&&window.__VORN_IPC__.runCallback(" + std::to_string(handler) + "," +
         payload.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
}

}  // namespace vorn
