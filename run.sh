#!/usr/bin/env bash
# Installs what is missing, builds Lumopad (the program alone, not its tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh lumopad
exec ./build/bin/lumopad "$@"
