#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a checker against PyEphem: makes a fresh reference table with one of
# the tools/*_reference.py scripts (its arguments: the count, the seed and
# what follows) and hands it to the checker. Skipped (77) where no Python
# has the ephem module (Debian's python3-ephem).
# Usage: pyephem_agreement.sh CHECKER REFERENCE_SCRIPT COUNT SEED [ARG...]
set -euo pipefail
checker=$1
reference=$2
count=$3
seed=$4
shift 4
python=""
# Debian's own interpreter first: a Python of a version manager in PATH does
# not see the Debian package.
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import ephem' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "no Python with the ephem module (python3-ephem): skipped"
  exit 77
fi
table=$(mktemp)
trap 'rm -f "$table"' EXIT
"$python" "$reference" "$count" "$seed" "$@" >"$table"
"$checker" "$table"
