#include <array>
#include <cstdint>

#include "vorn/context/application_context.hpp"

namespace vorn {
namespace {

constexpr int kSize = 32;

constexpr bool inside_rounded_square(int x, int y, int inset, int radius) {
  const int lo = inset + radius;
  const int hi = kSize - 1 - inset - radius;
  const int cx = x < lo ? lo : (x > hi ? hi : x);
  const int cy = y < lo ? lo : (y > hi ? hi : y);
  const int dx = x - cx;
  const int dy = y - cy;
  return x >= inset && y >= inset && x < kSize - inset && y < kSize - inset &&
         dx * dx + dy * dy <= radius * radius;
}

constexpr bool inside_circle(int x, int y, int cx2, int cy2, int r2) {
  // Centres and radius in half pixels, so marks can sit between pixels.
  const int dx = 2 * x + 1 - cx2;
  const int dy = 2 * y + 1 - cy2;
  return dx * dx + dy * dy <= r2 * r2;
}

// A white rounded glyph with two dark marks on a violet rounded square; the
// corners stay transparent.
constexpr std::array<std::uint8_t, kSize * kSize * 4> make_icon() {
  std::array<std::uint8_t, kSize * kSize * 4> px{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t r = 0, g = 0, b = 0, a = 0;
      if (inside_rounded_square(x, y, 0, 7)) r = 0x5A, g = 0x18, b = 0x80, a = 0xFF;
      if (inside_rounded_square(x, y, 7, 6)) r = g = b = 0xFF;
      if (inside_circle(x, y, 25, 28, 4) || inside_circle(x, y, 39, 28, 4)) {
        r = 0x1E, g = 0x08, b = 0x30;
      }
      const int i = (y * kSize + x) * 4;
      px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
    }
  }
  return px;
}

constexpr auto kIcon = make_icon();

}  // namespace

Icon default_window_icon() { return Icon{kSize, kSize, kIcon}; }

}  // namespace vorn
