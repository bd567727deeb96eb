#!/usr/bin/env bash
# The release build is hardened as Debian hardens its packages: a
# position-independent executable, the stack protector, fortified calls,
# and full RELRO (read-only relocations, bound at once). Control-flow
# protection is not asked of it, nor the branch protection that Debian 13's
# hardening-check also looks for.
# Usage: hardening.sh PROGRAM
options=(--nocfprotection)
if hardening-check --help 2>&1 | grep -q -- --nobranchprotection; then
    options+=(--nobranchprotection)
fi
exec hardening-check "${options[@]}" "$1"
