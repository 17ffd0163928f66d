#!/usr/bin/env bash
# The eights game sits above the shell, the core and the tables: none of them includes its headers
# (they reach it through the hooks it registers).
set -euo pipefail
cd "$1"
hits=$(grep -rlE '#\s*include\s*"eights/' --include='*.cpp' --include='*.h' shell core tables 2>/dev/null || true)
if [ -n "$hits" ]; then echo "eights headers included below eights/: $hits"; exit 1; fi
echo "eights includes: ok"
