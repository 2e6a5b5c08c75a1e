#pragma once

#include <cstdint>
#include <string_view>

namespace vorn::shell {

// The fixed answer every connection gets: 98 bytes.
inline constexpr std::string_view kPresenceAnswer =
    "HTTP/1.1 200 OK\r\n"
    "Access-Control-Allow-Origin: *\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Length: 2\r\n"
    "\r\n"
    "ok";

inline constexpr std::uint16_t kPresencePort = 49200;

// Binds a listener on 127.0.0.1:`port`; -1 when the port cannot be had.
int bind_presence_listener(std::uint16_t port);

// Serves connections on `listener` for ever: each is answered at once and its
// request read away beside the loop (a few at a time, a second at most each).
[[noreturn]] void serve_presence(int listener);

// The probe thread's body: binds 127.0.0.1:49200 and serves it; returns at
// once, silently, when the port cannot be bound.
void presence_probe();

}  // namespace vorn::shell
