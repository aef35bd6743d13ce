#!/usr/bin/env bash
# Installs the Debian packages that Lumopad needs to build, run and test,
# skipping the ones that are already present.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config
  qt6-base-dev qt6-webengine-dev qt6-multimedia-dev libfluidsynth-dev libpulse-dev libxcb1-dev libuchardet-dev
  # run time
  qt6-qpa-plugins libqt6multimedia6 libqt6svg6
  timgm6mb-soundfont fonts-ipafont-gothic fonts-ipafont-mincho
  qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # tests and screenshots
  xvfb xauth imagemagick poppler-utils sox libsox-fmt-mp3 ffmpeg python3
  # window-manager tests: their own Xvfb with openbox, the pointer moved through XTEST
  openbox libxcb-xtest0-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Lumopad set-up: these packages are missing and neither root nor sudo is available:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "Lumopad set-up: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
