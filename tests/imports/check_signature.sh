#!/usr/bin/env bash
# The installer's Authenticode signature: SHA-256, and trusted exactly through the tests'
# code-signing authority. The same check with the tests' localhost authority and with the
# machine's trust store must fail: the first shows the chain is what is checked, the second that
# the code-signing authority stayed out of the trust store.
#   check_signature.sh CODESIGN_CA LOCALHOST_CA EXE
set -uo pipefail
codesign_ca=$1 localhost_ca=$2 exe=$3
system_store=/etc/ssl/certs/ca-certificates.crt
failures=0
# verify CA_FILE EXPECTED(ok|fail) WHAT
verify() {
  local out result=fail
  out=$(osslsigncode verify -CAfile "$1" -in "$exe" 2>&1) && result=ok
  if [ "$result" = ok ] && ! grep -q '^Message digest algorithm *: SHA256' <<<"$out"; then
    echo "FAILED: $exe is signed, but not with SHA-256"
    failures=$((failures + 1))
  elif [ "$result" = "$2" ]; then
    echo "ok: against $3, verification: $result"
  else
    echo "FAILED: against $3, verification: $result, expected: $2"
    echo "$out"
    failures=$((failures + 1))
  fi
}
verify "$codesign_ca" ok "the tests' code-signing authority"
verify "$localhost_ca" fail "the tests' localhost authority"
verify "$system_store" fail "the machine's trust store"
[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
