#!/usr/bin/env bash
# Signs a Windows program or installer package (Authenticode, SHA-256) and
# checks the signature.
#
# Usage: sign.sh CERTIFICATE KEY TRUSTED_ROOTS FILE
# CERTIFICATE and KEY are PEM files (the certificate may carry its chain);
# TRUSTED_ROOTS is what the signature is checked against (the system's
# bundle for a certificate bought from a code-signing authority). FILE is
# replaced by its signed copy.
set -euo pipefail
certificate=$1 key=$2 roots=$3 file=$4
signed="$file.signed"
trap 'rm -f "$signed"' EXIT
osslsigncode sign -certs "$certificate" -key "$key" -h sha256 -n "Ionvale" -in "$file" -out "$signed" >/dev/null
osslsigncode verify -CAfile "$roots" -in "$signed" >/dev/null
mv "$signed" "$file"
