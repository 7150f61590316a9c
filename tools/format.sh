#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The C++ sources keep the layout of the project's .clang-format. Run from
# anywhere:
#   tools/format.sh          lists the files clang-format would change (status 1 if any)
#   tools/format.sh --apply  rewrites them
# The files are the .cpp and .h files git knows (without git, every such file
# below the top folder outside the build folders).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
case $mode in
  check | --apply) ;;
  *) echo "usage: tools/format.sh [--apply]" >&2; exit 2 ;;
esac
formatter=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$formatter" ] || { echo "tools/format.sh: clang-format is not installed" >&2; exit 2; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -not -path './build*' \
    -not -path '*/node_modules/*' -printf '%P\n')
fi
if [ "$mode" = --apply ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
# One process for the lot; only when it finds a fault is each file asked,
# to name them.
if "$formatter" --dry-run -Werror "${files[@]}" >/dev/null 2>&1; then
  echo "format: ${#files[@]} files as .clang-format lays them out"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  if ! "$formatter" --dry-run -Werror "$f" >/dev/null 2>&1; then unformatted+=("$f"); fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "tools/format.sh: clang-format would change ${#unformatted[@]} file(s) (tools/format.sh --apply):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
