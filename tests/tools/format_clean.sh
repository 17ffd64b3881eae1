#!/usr/bin/env bash
# Every C++ source and header is as clang-format (the repository's
# .clang-format) writes it; names those that are not. Fix them with
#   clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/../.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find src tests bench fuzz -name '*.cpp' -print0 -o -name '*.h' -print0)
fi
existing=()
for file in "${files[@]}"; do [ -f "$file" ] && existing+=("$file"); done  # not a deletion
# One clang-format for all of them; it names each file it would change.
report=$(clang-format --dry-run "${existing[@]}" 2>&1) || {
  echo "$report"
  echo "clang-format failed"
  exit 1
}
mapfile -t unclean < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' \
  <<<"$report" | LC_ALL=C sort -u)
if [ ${#unclean[@]} -gt 0 ]; then
  printf '  %s\n' "${unclean[@]}"
  echo "${#unclean[@]} of ${#existing[@]} files are not clang-format clean; clang-format -i them"
  exit 1
fi
