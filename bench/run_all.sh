#!/usr/bin/env bash
# Every figure of bench/README.md's goal table, in one go:
#   bash bench/run_all.sh [RUNS] [--write] [--only window|headless|page]...
# builds what the runs need (a Release build in $BUILD, default
# build/bench-release; the web page in build/web/site), runs
#   bench/sdl_window.sh RUNS    the window against our own SDL2 peers,
#   bench/headless.sh RUNS      the perfect bot and a played frame's instructions,
#   bench/web_page.mjs          the page against a bare Canvas2D page,
# and prints their tables in the README's form. With --write it also puts
# them into bench/README.md between the <!-- bench:NAME --> and
# <!-- /bench:NAME --> lines, leaving the rest of the file as it is. With
# --only it reruns just the scripts named and takes the other tables from
# the last run's (in $BUILD/figures); --only none --write writes those alone.
# About 20 minutes with 5 rounds; RUNS below 5 is refused.
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
export BUILD=${BUILD:-$REPO/build/bench-release}
RUNS=5 WRITE=0 ONLY=""
usage() { echo "usage: bash bench/run_all.sh [RUNS] [--write] [--only window|headless|page]..." >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --write) WRITE=1 ;;
    --only) [ $# -ge 2 ] || usage; ONLY="$ONLY $2"; shift ;;
    *[!0-9]* | "") usage ;;
    *) RUNS=$1 ;;
  esac
  shift
done
ONLY=${ONLY:- window headless page}
wanted() { case " $ONLY " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
[ "$RUNS" -ge 5 ] || { echo "run_all.sh: at least 5 paired rounds" >&2; exit 2; }
mkdir -p "$BUILD"
FIG=$BUILD/figures
mkdir -p "$FIG"

[ "$ONLY" = " none" ] || {
  echo "$(date -u +%Y-%m-%d), $(lscpu | sed -n 's/^Model name: *//p' | head -1) ($(nproc) cores," \
    "$(free -g | awk '/^Mem:/ { print $2 }') GiB), $(. /etc/os-release && echo "$PRETTY_NAME")," \
    "SDL $(pkg-config --modversion sdl2), SDL_ttf $(pkg-config --modversion SDL2_ttf)," \
    "$(/usr/bin/chromium --version 2>/dev/null | head -1), $RUNS rounds; load average at the start $(cut -d' ' -f1-3 /proc/loadavg)."
} >"$FIG/machine.md"

if wanted window; then bash "$REPO/bench/sdl_window.sh" "$RUNS" >"$FIG/window.md"; fi
if wanted headless; then bash "$REPO/bench/headless.sh" "$RUNS" >"$FIG/headless.md"; fi
if wanted page; then
  [ -e "$BUILD/drawlist.json" ] || { echo "run_all.sh: the page needs the window's draw list: run the window first" >&2; exit 1; }
  [ -d "$REPO/tests/web/node_modules/playwright-core" ] ||
    (cd "$REPO/tests/web" && npm install --no-audit --no-fund --loglevel=error)
  bash "$REPO/tools/web.sh" --build-only >/dev/null
  node "$REPO/bench/web_page.mjs" "$REPO/build/web/site" "$RUNS" "$BUILD/drawlist.json" >"$FIG/page.md"
fi
for f in window headless page; do
  [ -e "$FIG/$f.md" ] || { echo "run_all.sh: no $f figures yet in $FIG" >&2; exit 1; }
done

# The goal rows of all three, in one table.
{
  echo "| goal | renderer | game / peer or measured | goal | |"
  echo "|---|---|---:|---:|---|"
  for f in window headless page; do
    awk '/^\| goal \|/ { on = 1; next } on && /^\|---/ { next } on && /^\|/ { print; next } { on = 0 }' "$FIG/$f.md" |
      awk -F' \\| ' -v OFS=' | ' 'NF == 4 { $1 = $1 " | —" } { print }'
  done
} >"$FIG/goals.md"

for f in machine goals window headless page; do
  echo "<!-- bench:$f -->"
  cat "$FIG/$f.md"
  echo "<!-- /bench:$f -->"
  echo
done

if [ "$WRITE" = 1 ]; then
  python3 - "$REPO/bench/README.md" "$FIG" <<'EOF'
import os, re, sys
readme, fig = sys.argv[1], sys.argv[2]
text = open(readme).read()
for name in ("machine", "goals", "window", "headless", "page"):
    body = open(os.path.join(fig, name + ".md")).read().rstrip("\n")
    pattern = re.compile(r"(<!-- bench:%s -->\n)(?:.*?\n)?(<!-- /bench:%s -->)" % (name, name), re.S)
    if not pattern.search(text):
        sys.exit("run_all.sh: bench/README.md has no <!-- bench:%s --> block" % name)
    text = pattern.sub(lambda m: m.group(1) + body + "\n" + m.group(2), text)
open(readme, "w").write(text)
print("bench/README.md: figures written", file=sys.stderr)
EOF
fi
