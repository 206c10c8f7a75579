#!/usr/bin/env bash
# The C++ sources under ROOT follow its .clang-format: prints what
# clang-format would change and exits 1 when anything, 0 when nothing.
#
# Usage: check_format.sh ROOT
set -euo pipefail
cd "${1:?usage: check_format.sh ROOT}"
command -v clang-format >/dev/null || { echo "clang-format is not installed (Debian package clang-format)"; exit 1; }
find app bench editor forms fuzz rtf tests vcl -name '*.cpp' -o -name '*.h' | sort \
    | xargs clang-format --dry-run --Werror
