#!/usr/bin/env bash
# Sets up a fresh machine (Debian packages), builds, and starts the app in a portrait window.
# Without a display, pass --headless (and any of the app's options: see build/app/baccarat --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
exec build/app/baccarat "$@"
