#!/usr/bin/env bash
# Checks that the C++ files changed on this branch follow .clang-format: the
# files changed since the merge base with main (committed or not, and new
# ones), or on main itself those of the last commit.
#   scripts/check-format.sh [base commit]
set -euo pipefail
cd "$(dirname "$0")/.."

base="${1:-}"
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null && ! git merge-base --is-ancestor HEAD main; then
    base="$(git merge-base HEAD main)"
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
  else
    echo "format check: no commit to compare with, nothing checked" >&2
    exit 0
  fi
fi

files=()
while IFS= read -r file; do
  [ -f "$file" ] && files+=("$file")
done < <({
  git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h'
} | sort -u)

if [ ${#files[@]} -eq 0 ]; then
  echo "format check: no C++ file changed" >&2
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "format check: run clang-format -i on the files above" >&2
  exit 1
fi
echo "format check: ${#files[@]} changed files follow .clang-format" >&2
