#pragma once

#include <nlohmann/json.hpp>

namespace vorn {

// Every value crossing the command channel is one of these.
using Json = nlohmann::json;
// Files whose member order is part of their format (window state) use this.
using OrderedJson = nlohmann::ordered_json;

}  // namespace vorn
