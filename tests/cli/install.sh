#!/usr/bin/env bash
# `cmake --install` gives a folder that runs on its own: with the source and build trees out of reach
# (empty folders mounted over them where a mount namespace can be had; else the installed binary must
# not name them), started from its folder and from another working folder, the installed app reaches
# the start menu and draws the same picture as the build's app, text included (the same run without
# its fonts draws another).
set -euo pipefail
build="$(cd "$1" && pwd)"; src="$(cd "$2" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cmake --install "$build" --prefix "$dir/app" --strip > /dev/null
[ -x "$dir/app/baccarat" ] && [ -f "$dir/app/assets/files.txt" ] && [ -f "$dir/app/assets/fonts/LICENCE.txt" ] ||
  { echo "the installed folder lacks the app, its asset list or the fonts' licence"; ls -R "$dir/app"; exit 1; }
while read -r f; do [ -f "$dir/app/assets/$f" ] || { echo "listed but not installed: $f"; exit 1; }; done < "$dir/app/assets/files.txt"

cat > "$dir/menu.txt" <<'SCRIPT'
# The disclaimer's run button appears at frame 90 of the splash screen; the start menu follows.
wait 160
tapon obj_run_app
wait 40
shot SHOT
SCRIPT
opts=(--headless --trace --seed 7 --date 2026-12-27)
run() {  # run NAME BINARY WORKDIR [prefix command...]
  local name="$1" bin="$2" cwd="$3"; shift 3
  sed "s|SHOT|$dir/$name.png|" "$dir/menu.txt" > "$dir/$name.txt"
  (cd "$cwd" && "$@" "$bin" "${opts[@]}" --storage "$dir/$name.store" \
     --play "$dir/$name.txt") 2> "$dir/$name.log" || { echo "$name: the app failed"; cat "$dir/$name.log"; exit 1; }
  grep -q '^screen StartMenu frame ' "$dir/$name.log" || { echo "$name: no start menu"; cat "$dir/$name.log"; exit 1; }
}
run build "$build/app/baccarat" "$build"

hide=()
if unshare -rm true 2> /dev/null; then
  # Inside a private mount namespace the two trees are empty folders.
  hide=(unshare -rm sh -c "mount -t tmpfs none '$build' && mount -t tmpfs none '$src' && exec \"\$@\"" hide)
else
  echo "no mount namespace here: checking that the installed binary names neither tree"
  ! grep -qaF -e "$src/" -e "$build/" "$dir/app/baccarat" || { echo "the installed binary names the source or build tree"; exit 1; }
fi
mkdir -p "$dir/elsewhere"
run installed "$dir/app/baccarat" "$dir/app" "${hide[@]}"
run elsewhere "$dir/app/baccarat" "$dir/elsewhere" "${hide[@]}"
cmp -s "$dir/build.png" "$dir/installed.png" || { echo "the installed app draws another start menu than the build's"; exit 1; }
cmp -s "$dir/build.png" "$dir/elsewhere.png" || { echo "started from another folder the installed app draws another start menu"; exit 1; }

# The same start without the fonts: the picture differs, so the runs above drew text.
cp -r "$dir/app" "$dir/nofonts"
rm "$dir/nofonts/assets/fonts/"*.ttf
run nofonts "$dir/nofonts/baccarat" "$dir/elsewhere" "${hide[@]}"
! cmp -s "$dir/build.png" "$dir/nofonts.png" || { echo "the start menu shows no text"; exit 1; }
echo "install: ok"
