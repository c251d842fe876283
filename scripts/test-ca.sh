#!/usr/bin/env bash
# The tests' certificate authority for HTTPS to "localhost": a root that may only vouch for the
# name localhost (name constraints), one server certificate signed by it, and the root added to
# this machine's trust store, where Wine's TLS finds it. The root's private key is deleted as
# soon as the server certificate is signed, so the trust added here can never cover anything
# else. Does nothing when a valid set is already in place; otherwise replaces only its own files.
#   test-ca.sh [DIR]   DIR holds the server certificate and key (default /usr/local/share/qrt-test-ca)
set -euo pipefail
dir=${1:-${QRT_TEST_CA_DIR:-/usr/local/share/qrt-test-ca}}
anchor=/usr/local/share/ca-certificates/qrt-test-ca.crt
bundle=/etc/ssl/certs/ca-certificates.crt
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

valid() {
  [ -f "$dir/localhost.crt" ] && [ -f "$dir/localhost.key" ] && [ -f "$anchor" ] &&
    cmp -s "$dir/ca.crt" "$anchor" &&
    openssl verify -CAfile "$bundle" "$dir/localhost.crt" >/dev/null 2>&1 &&
    openssl x509 -checkend 2592000 -noout -in "$dir/localhost.crt" >/dev/null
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
CN = Quor installer tests (localhost only)
[ca]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
nameConstraints = critical, permitted;DNS:localhost
subjectKeyIdentifier = hash
CNF
cat >"$work/leaf.cnf" <<'CNF'
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost
authorityKeyIdentifier = keyid
CNF
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -sha256 -config "$work/ca.cnf" \
  -keyout "$work/ca.key" -out "$work/ca.crt" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout "$work/localhost.key" \
  -out "$work/localhost.csr" 2>/dev/null
openssl x509 -req -in "$work/localhost.csr" -CA "$work/ca.crt" -CAkey "$work/ca.key" -CAcreateserial \
  -days 3600 -sha256 -extfile "$work/leaf.cnf" -out "$work/localhost.crt" 2>/dev/null
rm -f "$work/ca.key"

$sudo mkdir -p "$dir"
$sudo install -m 0644 "$work/ca.crt" "$dir/ca.crt"
$sudo install -m 0644 "$work/localhost.crt" "$dir/localhost.crt"
$sudo install -m 0644 "$work/localhost.key" "$dir/localhost.key"
$sudo install -m 0644 "$work/ca.crt" "$anchor"
$sudo update-ca-certificates >/dev/null 2>&1
valid || { echo "test-ca: the new certificates do not verify" >&2; exit 1; }
echo "test-ca: trusted the tests' authority for localhost ($anchor)"
