#!/usr/bin/env bash
# SDL is the platform layer's business: no SDL header is included outside platform/ and app/main.cpp.
set -euo pipefail
cd "$1"
hits=$(grep -rlE '#\s*include\s*[<"]SDL' --include='*.cpp' --include='*.h' shell core tables simulators eights app tests bench 2>/dev/null | grep -v '^app/main.cpp$' || true)
if [ -n "$hits" ]; then echo "SDL headers outside platform/: $hits"; exit 1; fi
echo "sdl includes: ok"
