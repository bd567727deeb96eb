#!/usr/bin/env bash
# The release build is hardened as Debian hardens its packages: a
# position-independent executable, the stack protector, fortified calls,
# and full RELRO (read-only relocations, bound at once). Control-flow
# protection is not asked of it.
# Usage: hardening.sh PROGRAM
exec hardening-check --nocfprotection "$1"
