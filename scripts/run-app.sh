#!/usr/bin/env bash
# Sets up a fresh machine (Debian packages), builds the app (not the tests and benchmarks), and
# starts it in a portrait window.
# Without a display, pass --headless (and any of the app's options: see build/app/baccarat --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --target baccarat build
exec build/app/baccarat "$@"
