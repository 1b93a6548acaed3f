#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quick when all are present.
#   deps.sh [fuzz]    fuzz: also clang and its sanitizer and libFuzzer runtimes (scripts/fuzz.sh,
#                     the sanitizer builds of scripts/test.sh) and lld, the linker CI's trees use
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libpugixml-dev libcairo2-dev libmp3lame-dev libpango1.0-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless android-libnativehelper-dev
  fonts-nanum fonts-nanum-extra fonts-noto-cjk fonts-thai-tlwg fonts-dejavu-core fonts-comfortaa
  xvfb xauth
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-dev lld)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
