#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the schedule against PyEphem: makes a fresh reference table with
# tools/schedule_reference.py and hands it to the checker. Skipped (77) where no
# Python has the ephem module (Debian's python3-ephem).
# Usage: schedule_agreement.sh CHECKER SOURCE_DIR [COUNT]
set -euo pipefail
checker=$1
source_dir=$2
count=${3:-120}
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
"$python" "$source_dir/tools/schedule_reference.py" "$count" 23 >"$table"
"$checker" "$table"
