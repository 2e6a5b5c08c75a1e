#pragma once

#include <functional>
#include <string>

#include "vorn/json.hpp"

namespace vorn {

// The main-world bridge object `window.__VORN_IPC__` for a window.
std::string bridge_page_script(const std::string& window_label);
// The isolated-world forwarder between the DOM events and the "vorn" message
// handler.
std::string bridge_forwarder_script();

// A request as the forwarder posts it.
struct BridgeRequest {
  Json id;
  std::string cmd;
  Json args;
};
// The largest request the page may send (file contents travel as Base64) and
// the deepest nesting of any value in it (the request object is level 1).
constexpr std::size_t kMaxRequestBytes = 256 * 1024 * 1024;
constexpr std::size_t kMaxRequestDepth = 64;

// Nothing when the text is no request; `error` says why and `id` holds the
// request's id whenever it could be read.
std::optional<BridgeRequest> parse_bridge_request(const std::string& message, Json& id,
                                                  std::string& error);
std::string bridge_answer(const Json& id, bool ok, const Json& value_or_error);

// The script that calls a page callback in the main world.
std::string run_callback_script(std::int64_t handler, const Json& payload);

}  // namespace vorn
