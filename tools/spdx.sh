#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every source file of the project names its licence on an SPDX line near its
# top, in the comment form of its language. Run from anywhere:
#   tools/spdx.sh          lists the source files without the line (status 1 if any)
#   tools/spdx.sh --add    gives the line to those that lack it
# Sources are the C++, CMake, shell, Python, JavaScript, CSS and HTML files
# git knows; without git (an unpacked source archive) every such file below
# the top folder. Data (JSON, pictures, the font, key scripts) carries none.
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: GPL-2.0-or-later'
mode=${1:-check}
case $mode in
  check | --add) ;;
  *) echo "usage: tools/spdx.sh [--add]" >&2; exit 2 ;;
esac

list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files
  else
    find . -type f -not -path './build*' -not -path '*/node_modules/*' -printf '%P\n'
  fi
}

# The line in the comment form of the file's language; empty for a file that
# is no source of ours.
spdx_line() {
  local f=$1
  case $f in
    */node_modules/* | */corpus/*) ;;
    *.cpp | *.h | *.js) echo "// $tag" ;;
    *.css) echo "/* $tag */" ;;
    *.html) echo "<!-- $tag -->" ;;
    *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | *.py) echo "# $tag" ;;
    *)
      # Scripts without an extension (./test, ./run): by their first line.
      if head -c 2 "$f" 2>/dev/null | grep -q '^#!'; then echo "# $tag"; fi
      ;;
  esac
}

missing=0
while IFS= read -r f; do
  [ -f "$f" ] || continue
  line=$(spdx_line "$f")
  [ -n "$line" ] || continue
  head -n 3 "$f" | grep -qF "$tag" && continue
  if [ "$mode" = check ]; then
    echo "no SPDX line: $f"
    missing=$((missing + 1))
    continue
  fi
  # After a first line that must stay first: a script's #! line, HTML's doctype.
  first=$(head -n 1 "$f")
  if [[ $first == '#!'* || $first == '<!doctype'* || $first == '<!DOCTYPE'* ]]; then
    { printf '%s\n%s\n' "$first" "$line"; tail -n +2 "$f"; } >"$f.spdx"
  else
    { printf '%s\n' "$line"; cat "$f"; } >"$f.spdx"
  fi
  chmod --reference="$f" "$f.spdx"
  mv "$f.spdx" "$f"
  echo "added: $f"
done < <(list_files)
if [ "$mode" = check ] && [ "$missing" -ne 0 ]; then
  echo "$missing source file(s) without '$tag' in their first three lines (tools/spdx.sh --add gives it)"
  exit 1
fi
exit 0
