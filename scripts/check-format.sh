#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted as .clang-format says, and names the files.
# Usage: scripts/check-format.sh   (fix with: git ls-files '*.h' '*.cpp' | xargs clang-format -i)
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=$(git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run 2>&1 | grep -E '^[^ ]+: warning:' |
    cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
    echo "not formatted with clang-format:" >&2
    echo "$unformatted" >&2
    exit 1
fi
echo "every C++ file is formatted"
