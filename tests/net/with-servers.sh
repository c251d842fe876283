#!/usr/bin/env bash
# Runs a command beside the tests' web servers on 127.0.0.1: one plain HTTP and one HTTPS (with
# the certificate of the tests' authority for "localhost", see scripts/test-ca.sh), both on free
# ports and both serving the same folder and recording into the same file. The command sees:
#   QRT_TEST_HTTP_PORT, QRT_TEST_HTTPS_PORT  the ports
#   QRT_TEST_SERVE_DIR                       the folder served under /files/ (empty at start)
#   QRT_TEST_RECORD                          the file of recorded requests (one JSON line each)
# The servers are stopped when the command ends; its exit code is this script's.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ca_dir=${QRT_TEST_CA_DIR:-/usr/local/share/qrt-test-ca}
[ -f "$ca_dir/localhost.crt" ] && [ -f "$ca_dir/localhost.key" ] ||
  { echo "with-servers: no test certificate in $ca_dir (run scripts/test-ca.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qrt-servers.XXXXXX")
mkdir -p "$work/serve"
: >"$work/record.jsonl"
pids=()
stop() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap stop EXIT

start() {  # start NAME ARGS...
  local name=$1
  shift
  /usr/bin/python3 "$here/serve.py" --port-file "$work/$name.port" --root "$work/serve" \
    --record "$work/record.jsonl" "$@" </dev/null &
  pids+=($!)
}
start http
start https --tls "$ca_dir/localhost.crt" "$ca_dir/localhost.key"
# Each server writes its port file once it listens; the limit (300 s) only guards against a hang.
for name in http https; do
  end=$((SECONDS + 300))
  until [ -f "$work/$name.port" ] || [ "$SECONDS" -ge "$end" ]; do sleep 0.05; done
  [ -f "$work/$name.port" ] || { echo "with-servers: the $name server did not start" >&2; exit 1; }
done
export QRT_TEST_HTTP_PORT=$(cat "$work/http.port") QRT_TEST_HTTPS_PORT=$(cat "$work/https.port")
export QRT_TEST_SERVE_DIR=$work/serve QRT_TEST_RECORD=$work/record.jsonl
"$@"
