#!/usr/bin/env bash
# The layers' include rules and the framework's public face, read from the
# sources under ROOT: prints each break as "file:line: rule" and exits 1 when
# there is any, 0 when there is none.
#
#   rtf/     plain C++: no Qt, nothing of editor/, vcl/, forms/ or app/
#   editor/  nothing of vcl/, forms/ or app/
#   vcl/     nothing of forms/ or app/
#   forms/   of the project, only the framework's public headers (vcl/*.h)
#            and its own; no Qt
#   app/     of the project, only forms/ and the framework's public headers;
#            no Qt
#   vcl/*.h  (the public headers) only other public ones and <QObject>, and
#            no Qt type but QObject outside comments
#
# Usage: check_include_rules.sh ROOT
set -euo pipefail
cd "${1:?usage: check_include_rules.sh ROOT}"
broken=0

report() { # FILE LINE RULE
    echo "$1:$2: $3"
    broken=1
}

# Each #include of FILE as "LINE PATH", the path as written between <> or "".
includes() {
    awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*[<"][^<>"]+[>"]/) {
             path = substr($0, RSTART, RLENGTH)
             sub(/^[^<"]*[<"]/, "", path)
             sub(/[>"]$/, "", path)
             print FNR, path
         }' "$1"
}

# The sources of the folders given, headers and implementation files.
sources() {
    find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort
}

# The project folder an include path names ("vcl", "vcl/internal", "editor",
# ...), with leading ./ and ../ steps dropped; empty for a path with no folder.
folder_of() {
    local path=$1
    while [[ $path == ./* || $path == ../* ]]; do
        path=${path#*/}
    done
    case $path in
    vcl/internal/*) echo vcl/internal ;;
    */*) echo "${path%%/*}" ;;
    *) echo "" ;;
    esac
}

is_qt_header() { [[ $1 == Q* ]]; }

# A public framework header: a header directly in vcl/.
is_public_header() { [[ $1 == vcl/*.h && $1 != vcl/*/* ]]; }

check_rtf() { # FILE
    local rule="rtf/ is plain C++: it includes no Qt header and nothing of editor/, vcl/, forms/ or app/"
    local line path
    while read -r line path; do
        if is_qt_header "$path"; then
            report "$1" "$line" "$rule (<$path>)"
        fi
        case $(folder_of "$path") in
        editor | vcl | vcl/internal | forms | app) report "$1" "$line" "$rule (\"$path\")" ;;
        esac
    done < <(includes "$1")
}

# FILE includes nothing of the FOLDERS.
check_below() { # FILE RULE FOLDERS...
    local file=$1 rule=$2
    shift 2
    local line path
    while read -r line path; do
        if [[ " $* " == *" $(folder_of "$path") "* ]]; then
            report "$file" "$line" "$rule (\"$path\")"
        fi
    done < <(includes "$file")
}

# forms/ and app/: of the project, the framework's public headers and the
# folders in ALLOWED; no Qt header.
check_above_framework() { # FILE RULE ALLOWED...
    local file=$1 rule=$2
    shift 2
    local line path folder
    while read -r line path; do
        if is_qt_header "$path"; then
            report "$file" "$line" "$rule (<$path>)"
            continue
        fi
        folder=$(folder_of "$path")
        case $folder in
        vcl) is_public_header "$path" || report "$file" "$line" "$rule (\"$path\")" ;;
        vcl/internal | editor | rtf | forms | app | tests | bench | fuzz)
            [[ " $* " == *" $folder "* ]] || report "$file" "$line" "$rule (\"$path\")"
            ;;
        esac
    done < <(includes "$file")
}

check_public_header() { # FILE
    local rule="a public framework header includes only other public ones and, of Qt, <QObject>"
    local line path
    while read -r line path; do
        if is_qt_header "$path"; then
            [[ $path == QObject || $path == QtCore/QObject ]] || report "$1" "$line" "$rule (<$path>)"
            continue
        fi
        case $(folder_of "$path") in
        vcl) is_public_header "$path" || report "$1" "$line" "$rule (\"$path\")" ;;
        vcl/internal | editor | rtf | forms | app | tests | bench | fuzz) report "$1" "$line" "$rule (\"$path\")" ;;
        esac
    done < <(includes "$1")
    # Qt's types and its namespace, outside // comments and the #include
    # lines checked above; Q_OBJECT and the other Q_ macros do not match.
    local name
    while IFS=: read -r line name; do
        [[ $name == QObject ]] || report "$1" "$line" "a public framework header names no Qt type but QObject ($name)"
    done < <(sed -E 's://.*$::; s:^[[:space:]]*#[[:space:]]*include.*$::' "$1" | grep -noE '\bQ[A-Z][A-Za-z0-9_]*|\bQt::' || true)
}

for file in $(sources rtf); do check_rtf "$file"; done
for file in $(sources editor); do check_below "$file" "editor/ includes nothing of vcl/, forms/ or app/" vcl vcl/internal forms app; done
for file in $(sources vcl); do
    check_below "$file" "vcl/ includes nothing of forms/ or app/" forms app
    if is_public_header "$file"; then check_public_header "$file"; fi
done
for file in $(sources forms); do
    check_above_framework "$file" "forms/ includes only the framework's public headers (vcl/*.h), no Qt header" forms
done
for file in $(sources app); do
    check_above_framework "$file" "app/ includes only forms/ and the framework's public headers (vcl/*.h), no Qt header" forms app
done
exit $broken
