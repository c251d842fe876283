#!/usr/bin/env bash
# The tests' code-signing authority: a root that may only vouch for code signing (extended key
# usage), one signing certificate issued by it, kept with its key in a PKCS#12 file whose
# password is in a file beside it. The root's private key is deleted once the signing
# certificate is issued, and the root stays out of the machine's trust store: only the tests'
# signature check (tests/imports/check_signature.sh) names it. Does nothing when a valid set is
# in place; otherwise replaces only its own files.
#   test-codesign.sh [DIR]   default /usr/local/share/qrt-test-codesign: ca.crt, signer.p12,
#                            signer.pass (the test build presets name the last two)
set -euo pipefail
dir=${1:-${QRT_TEST_CODESIGN_DIR:-/usr/local/share/qrt-test-codesign}}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

valid() {
  [ -f "$dir/ca.crt" ] && [ -f "$dir/signer.p12" ] && [ -f "$dir/signer.pass" ] &&
    openssl pkcs12 -in "$dir/signer.p12" -passin "file:$dir/signer.pass" -nokeys -clcerts 2>/dev/null |
      openssl verify -CAfile "$dir/ca.crt" -purpose any >/dev/null 2>&1 &&
    openssl pkcs12 -in "$dir/signer.p12" -passin "file:$dir/signer.pass" -nokeys -clcerts 2>/dev/null |
      openssl x509 -checkend 2592000 -noout >/dev/null 2>&1
}
valid && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/ca.cnf" <<'CNF'
[req]
distinguished_name = dn
prompt = no
x509_extensions = ca
[dn]
CN = Quor installer tests (code signing only)
[ca]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
CNF
cat >"$work/signer.cnf" <<'CNF'
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -sha256 -config "$work/ca.cnf" \
  -keyout "$work/ca.key" -out "$work/ca.crt" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/O=QuorSoft tests/CN=Quor installer tests" \
  -keyout "$work/signer.key" -out "$work/signer.csr" 2>/dev/null
openssl x509 -req -in "$work/signer.csr" -CA "$work/ca.crt" -CAkey "$work/ca.key" -CAcreateserial \
  -days 3600 -sha256 -extfile "$work/signer.cnf" -out "$work/signer.crt" 2>/dev/null
rm -f "$work/ca.key"
# The password only guards the file on its way through tools; it is a test key that nothing
# trusts, readable by every user who builds the tests.
openssl rand -hex 24 >"$work/signer.pass"
openssl pkcs12 -export -inkey "$work/signer.key" -in "$work/signer.crt" -certfile "$work/ca.crt" \
  -passout "file:$work/signer.pass" -out "$work/signer.p12"

$sudo mkdir -p "$dir"
$sudo install -m 0644 "$work/ca.crt" "$dir/ca.crt"
$sudo install -m 0644 "$work/signer.p12" "$dir/signer.p12"
$sudo install -m 0644 "$work/signer.pass" "$dir/signer.pass"
valid || { echo "test-codesign: the new signing certificate does not verify" >&2; exit 1; }
echo "test-codesign: made the tests' code-signing authority and certificate in $dir"
