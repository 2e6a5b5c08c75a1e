#pragma once

#include <optional>
#include <string_view>

namespace vorn {

// The numbers are those the page sends with "plugin:log|log".
enum class LogLevel { Trace = 1, Debug = 2, Info = 3, Warn = 4, Error = 5 };

std::optional<LogLevel> log_level_from_number(int number);
std::string_view log_level_name(LogLevel level);

}  // namespace vorn
