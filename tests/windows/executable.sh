#!/usr/bin/env bash
# The Windows executable as a file: a 64-bit program with windows and no
# console, that needs no library but Windows' own (the C++ runtime and
# the threads library are inside it), and is built to be loaded at a random
# address with no code run from its data.
#
# Usage: executable.sh IONVAL~1.exe
set -uo pipefail
program=$1
source "$(dirname "$0")/../checks.sh"

headers=$(x86_64-w64-mingw32-objdump -p "$program") || { echo "FAIL: objdump cannot read $program"; exit 1; }
grep -q 'file format pei-x86-64' <<<"$headers" || fail "not a 64-bit x86 Windows executable"
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not a program with windows (GUI subsystem)"
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -qw "$flag" <<<"$headers" || fail "built without $flag"
done

# Windows' own libraries, present on every Windows 10 and 11.
windows_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll ole32.dll oleaut32.dll oleacc.dll msvcrt.dll advapi32.dll windowscodecs.dll "
imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers")
[ -n "$imports" ] || fail "no imports found"
for dll in $imports; do
    [[ "$windows_dlls" == *" $dll "* ]] || fail "imports $dll, which is not one of Windows' own libraries"
done

finish "executable: imports only $(tr '\n' ' ' <<<"$imports")"
