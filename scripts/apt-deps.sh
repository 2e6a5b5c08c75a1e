#!/bin/sh
# Installs the Debian packages the build, the program and the tests need; does
# nothing when all are present.
set -eu
PKGS="build-essential cmake ninja-build pkg-config clang-format
libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libbrotli-dev
libsodium-dev nlohmann-json3-dev libspdlog-dev libcurl4-openssl-dev libnotify-dev
libxss-dev libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth xdotool x11-apps imagemagick dbus-x11 at-spi2-core webkit2gtk-driver chromium
curl ca-certificates fonts-dejavu-core fonts-noto-color-emoji iproute2 util-linux nodejs npm python3"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# Node and npm may come from outside Debian on a developer's machine.
if command -v node >/dev/null 2>&1; then
  missing=$(echo "$missing" | tr ' ' '\n' | grep -vx -e nodejs -e npm | tr '\n' ' ')
fi
missing=$(echo "$missing" | xargs)
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
