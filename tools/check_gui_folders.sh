#!/usr/bin/env bash
# Checks how the GUI sources are laid out: no include cycle between the sub-folders of
# src/gui, and no more than 15 entries directly in src/gui. A folder is a sub-folder of
# src/gui with everything below it; the files directly in src/gui count as one more
# folder, "(root)". Only the #include "gui/..." lines of the C++ sources are read.
# Prints each cycle with the includes on it and exits 1 on any finding.
#   bash tools/check_gui_folders.sh [gui folder, default src/gui]
set -euo pipefail
export LC_ALL=C
gui_dir="${1:-$(dirname "$0")/../src/gui}"
max_root_entries=15
if [ ! -d "$gui_dir" ]; then
  echo "No such folder: $gui_dir" >&2
  exit 2
fi
cd "$gui_dir"
failed=0

root_entries=$(find . -mindepth 1 -maxdepth 1 | wc -l)
if ((root_entries > max_root_entries)); then
  echo "src/gui holds $root_entries entries at its root (at most $max_root_entries):"
  find . -mindepth 1 -maxdepth 1 | sed 's|^\./|  |' | sort
  failed=1
fi

# "<file>:<included path>" for every include of a GUI header, sorted by file.
includes=$(grep -r --include='*.cpp' --include='*.hpp' --include='*.h' -o \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"gui/[^"]*"' . |
  sed 's|^\./||; s|:[^"]*"\([^"]*\)"$|:\1|' | sort || true)

# Two folders are on a cycle when each reaches the other. Each group of folders that all
# reach one another is reported once, with the includes between its members (each of
# them lies on a cycle), at most three files for each pair of folders.
cycles=$(printf '%s\n' "$includes" | awk -F: '
  function folder(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "(root)" }
  NF == 2 {
    from = folder($1); to = folder(substr($2, 5))
    if (from == to) next
    reach[from, to] = 1; node[from] = 1; node[to] = 1
    pair[++pairs] = from SUBSEP to; file[pairs] = $1 " includes " $2
  }
  END {
    for (k in node) for (i in node) if ((i, k) in reach) for (j in node) if ((k, j) in reach) reach[i, j] = 1
    for (a in node) {
      # The group of a in name order, reported from its first member only.
      n = 0; first = 1
      for (b in node) if (a == b || ((a, b) in reach && (b, a) in reach)) {
        if (b < a) first = 0
        group[++n] = b
      }
      if (n > 1 && first) report(n)
      for (m = 1; m <= n; m++) delete group[m]
    }
  }
  function report(n,    i, j, t, m, names, l, shown) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && group[j] < group[j - 1]; j--) {
      t = group[j]; group[j] = group[j - 1]; group[j - 1] = t
    }
    names = group[1]
    for (m = 2; m <= n; m++) names = names ", " group[m]
    print "Include cycle between " names ":"
    for (i = 1; i <= n; i++) for (j = 1; j <= n; j++) {
      if (i == j) continue
      shown = 0
      for (l = 1; l <= pairs; l++) if (pair[l] == group[i] SUBSEP group[j]) {
        if (++shown == 1) print "  " group[i] " -> " group[j] ":"
        if (shown <= 3) print "    " file[l]
      }
      if (shown > 3) print "    and " (shown - 3) " more"
    }
  }')
if [ -n "$cycles" ]; then
  echo "$cycles"
  failed=1
fi

if ((failed)); then
  exit 1
fi
folders=$(find . -mindepth 1 -maxdepth 1 -type d | wc -l)
echo "GUI folders: $folders sub-folders without an include cycle, $root_entries entries at the root."
