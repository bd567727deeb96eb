#!/usr/bin/env bash
# Signing the Windows program and its package, as a release does where it
# is given a code-signing certificate: with a throwaway certificate made
# here, each is signed and its signature verifies; a signed file changed
# afterwards no longer verifies.
#
# Usage: signing.sh SIGN_SCRIPT IONVAL~1.exe PACKAGE.msi
set -uo pipefail
sign=$1 program=$2 package=$3
source "$(dirname "$0")/../checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Ionvale test signing" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/certificate.pem" 2>/dev/null \
    || { echo "FAIL: cannot make a test certificate"; exit 1; }
for file in "$program" "$package"; do
    copy="$work/$(basename "$file")"
    cp "$file" "$copy"
    if ! "$sign" "$work/certificate.pem" "$work/key.pem" "$work/certificate.pem" "$copy"; then
        fail "$(basename "$file") cannot be signed"
        continue
    fi
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$copy" >/dev/null 2>&1 \
        || fail "the signature of $(basename "$file") does not verify"
    # One byte changed in the middle of the signed file.
    size=$(stat -c %s "$copy")
    printf 'X' | dd of="$copy" bs=1 seek=$((size / 2)) conv=notrunc status=none
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$copy" >/dev/null 2>&1 \
        && fail "$(basename "$file") still verifies after it was changed"
done
finish "signing: the program and the package sign and verify"
