/*
 * Writes log messages, such as those pages send through the log command, to a rotating file. The
 * command checks its arguments and passes them to write, which filters by level, escapes the text
 * and hands a finished line to spdlog. initialize opens the file; until then write drops what it
 * is given.
 */
#include "vorn/services/log_service.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include "vorn/app.hpp"

namespace vorn {

std::string escape_line_ends(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The backslash is doubled so that the result stays unambiguous: a real line feed becomes \n,
    // while a typed backslash and n become \\n.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7f) {
      // ESC, NUL and the other controls: a log viewer in a terminal must not
      // act on them.
      out += "\\x";
      // Two hex digits, high half first: ESC, 0x1b, gives 1 and then b. Bytes from 0x80 up take
      // the last branch, so UTF-8 text passes unchanged.
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xf]);
    } else {
      out += c;
    }
  }
  return out;
}

struct LogService::Sink {
  std::shared_ptr<spdlog::logger> logger;
};

LogService::LogService(LogLevel level) : Service("log"), level_(level) {
  command("log", [this](CommandCall& call) -> Json {
    const Json& level = args::required(call, "level");
    if (!level.is_number_integer()) {
      throw invalid_args("level", call.name, args::type_mismatch(level, "a log level"));
    }
    // Compared whole: 4294967299 is no level, not level 3.
    const bool small = level.is_number_unsigned() ? level.get<std::uint64_t>() <= 5
                                                  : level.get<std::int64_t>() <= 5;
    const auto parsed =
        small ? log_level_from_number(static_cast<int>(level.get<std::int64_t>())) : std::nullopt;
    if (!parsed) throw invalid_args("level", call.name, "a log level is 1 to 5");
    const std::string message = args::text(call, "message");
    const auto location = args::optional_text(call, "location");
    write(*parsed, location ? *location : "webview", message);
    return nullptr;
  });
}

// Defined here, where Sink is complete, because destroying `sink_` needs the full type.
LogService::~LogService() = default;

void LogService::initialize(App& app, const Json& settings) {
  (void)settings;
  file_ = app.paths().log_dir / (app.context().product_name + ".log");
  std::filesystem::create_directories(file_.parent_path());
  // 10 MB and one older file: the log never grows without bound.
  auto sink =
      std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file_.string(), 10 * 1024 * 1024, 1);
  sink_ = std::make_unique<Sink>();
  sink_->logger = std::make_shared<spdlog::logger>("vorn", sink);
  sink_->logger->set_pattern("[%Y-%m-%d][%H:%M:%S]%v");
  sink_->logger->set_level(spdlog::level::trace);
  // Flushing from the lowest level up hands each line to the system at once, so a crash of the
  // program does not lose buffered lines.
  sink_->logger->flush_on(spdlog::level::trace);
}

void LogService::write(LogLevel level, std::string_view target, std::string_view message) {
  if (!enabled(level) || !sink_) return;
  static constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::trace,
                                                          spdlog::level::debug, spdlog::level::info,
                                                          spdlog::level::warn, spdlog::level::err};
  const std::string line = "[" + escape_line_ends(target) + "][" +
                           std::string(log_level_name(level)) + "] " + escape_line_ends(message);
  // Levels count from 1 and the table from 0: level 3 takes index 2, info. The text goes in as an
  // argument of "{}", so braces in a message are not read as a format.
  sink_->logger->log(kLevels[static_cast<int>(level) - 1], "{}", line);
}

std::unique_ptr<Service> make_log_service(LogLevel level) {
  return std::make_unique<LogService>(level);
}

}  // namespace vorn
