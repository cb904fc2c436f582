#!/usr/bin/env bash
# Fails, naming each file and line, when a C or C++ source of src, tests, bench, fuzz or tools is not as
# .clang-format writes it. Fix with: clang-format -i FILE...
# Usage: scripts/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format-check: the files above differ from .clang-format; run clang-format -i on them" >&2
  exit 1
fi
