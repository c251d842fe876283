#!/usr/bin/env bash
# The network side of a silent install, beside the tests' web servers (tests/net/with-servers.sh):
# online options from "InstallerXmlURL" lead to the country lookup, the checked banner and
# exactly one install report, also when the document comes with a byte-order mark; offline
# nothing is sent; an answer that is no options document is logged with its reason; a collector
# that fails, talks garbage or never answers does not change the exit code.
source "$(dirname "$0")/lib.sh"
: "${QRT_TEST_HTTP_PORT:?run through tests/net/with-servers.sh}"
product_key='HKLM\SOFTWARE\QuorSoft'
policy_key='HKLM\SOFTWARE\QuorSoft\Quor Update\Policy'
http="http://localhost:$QRT_TEST_HTTP_PORT"
https="https://localhost:$QRT_TEST_HTTPS_PORT"
banner_source="$QRT_SOURCE_DIR/src/resources/artwork/QuorReachBanner.jpg"
cached_banner() { echo "$(user_data_folder)/Kiv/Quor/qrt1.8.0_51_x64/QuorReachBanner.jpg"; }

# serve_options COLLECTOR: the options document, its banner and the country lookup.
serve_options() {
  cat >"$QRT_TEST_SERVE_DIR/options.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<quor-update>
  <information version="1.0" xml:lang="en">
    <post-status>$1</post-status>
    <cntry-lookup>$http/country?value=CH</cntry-lookup>
    <msi-url>$http/files</msi-url>
  </information>
</quor-update>
XML
  cp "$banner_source" "$QRT_TEST_SERVE_DIR/QuorReachBanner_en.jpg"
  : >"$QRT_TEST_RECORD"
  in_wine reg add "$product_key" /v InstallerXmlURL /d "$https/files/options.xml" /f /reg:64 >/dev/null
}
# requests [METHOD]: "METHOD PATH" of every recorded request (of one method).
requests() {
  /usr/bin/python3 -c 'import json,sys
for line in open(sys.argv[1]):
    r = json.loads(line)
    if len(sys.argv) < 3 or r["method"] == sys.argv[2]: print(r["method"], r["path"], r["headers"].get("User-Agent", ""))' \
    "$QRT_TEST_RECORD" "$@"
}
# report_field NAME: the value of one element of the (first) report received.
report_field() {
  /usr/bin/python3 -c 'import json,re,sys
posts = [json.loads(l) for l in open(sys.argv[1]) if json.loads(l)["method"] == "POST"]
m = re.search("<%s>(.*?)</%s>" % (sys.argv[2], sys.argv[2]), posts[0]["body"]) if posts else None
print(m.group(1) if m else "<absent>")' "$QRT_TEST_RECORD" "$1"
}

# Online: one report with the run's outcome, the country stored, the checked banner kept.
use_fresh_prefix
serve_options "$https/collect,kivinstallstattest"
run_installer /s
check "an online install ends with 0" test "$EXIT_CODE" = 0
check "exactly one report is sent" test "$(requests POST)" = "POST /collect,kivinstallstattest qupdate"
check "the report carries the outcome" test "$(report_field products)" = ";qrt|0~64bit"
check "the report carries the country" test "$(report_field evar8)" = CH
check "the report carries its suite" test "$(report_field reportsuiteid)" = kivinstallstattest
check "the report carries the component result" test "$(report_field evar26)" = 0
check "the report carries the build" test "$(report_field evar2)" = 1.8.0_51-b16
check "the options document is read once" test "$(requests GET | grep -c options.xml)" = 1
check "the country is looked up once" test "$(requests HEAD)" = "HEAD /country?value=CH qucheck"
check "the country is stored" grep -q 'REG_SZ *CH' <<<"$(reg_query 64 "$policy_key" Country)"
check "the banner is kept" cmp -s "$(cached_banner)" "$banner_source"
check "the report is logged without its password" \
  grep -q '^Ping Values: \$sc_xml_ver#1.0\$reportsuiteid#kivinstallstattest.*\$prop20#\$pagename#ic' <<<"$(log_records)"

# Offline (the built-in address is a closed port in the tests' build): nothing is sent.
use_fresh_prefix
: >"$QRT_TEST_RECORD"
run_installer /s
check "an offline install ends with 0" test "$EXIT_CODE" = 0
check "offline nothing reaches the servers" test -z "$(requests)"
check "offline no report is made" grep -qxF "No pings: unallowed url: " <<<"$(log_records)"
check "offline no banner is written" test ! -e "$(cached_banner)"

# Served with a UTF-8 byte-order mark, the document is read as without one.
use_fresh_prefix
serve_options "$https/collect,kivinstallstattest"
{ printf '\xEF\xBB\xBF'; cat "$QRT_TEST_SERVE_DIR/options.xml"; } >"$QRT_TEST_SERVE_DIR/marked.xml"
mv "$QRT_TEST_SERVE_DIR/marked.xml" "$QRT_TEST_SERVE_DIR/options.xml"
run_installer /s
check "a document with a byte-order mark: the install ends with 0" test "$EXIT_CODE" = 0
check "a document with a byte-order mark: the country is looked up" test "$(requests HEAD)" = "HEAD /country?value=CH qucheck"
check "a document with a byte-order mark: one report is sent" \
  test "$(requests POST)" = "POST /collect,kivinstallstattest qupdate"

# A web page where the document should be: the log says why at ERROR, before the report is
# given up for want of an address.
use_fresh_prefix
serve_options "$https/collect,kivinstallstattest"
echo '<!DOCTYPE html><html><body>Sign in to the network</body></html>' >"$QRT_TEST_SERVE_DIR/options.xml"
run_installer /s
refusal="The options document has the root element <html>, not <quor-update>"
first_line() { { grep -n "$@" || true; } | head -n 1 | cut -d: -f1; }
refused_at=$(log_records | first_line -F "$refusal")
no_pings_at=$(log_records | first_line -xF "No pings: unallowed url: ")
check "a web page for the document: the install ends with 0" test "$EXIT_CODE" = 0
check "a web page for the document: no report is sent" test -z "$(requests POST)"
check "a web page for the document: the refusal is logged at ERROR" \
  grep -qP "^\tERROR: .*\Q$refusal\E" "$(installer_log)"
check "a web page for the document: the refusal comes before no pings" \
  test "${refused_at:-0}" -gt 0 -a "${no_pings_at:-0}" -gt "${refused_at:-0}"

# A collector that fails, answers garbage or never answers changes nothing.
for collector in "$https/status?code=500" "$https/garbage" "$https/silent"; do
  use_fresh_prefix
  serve_options "$collector"
  run_installer /s
  check "a collector at ${collector#$https} leaves the exit code 0" test "$EXIT_CODE" = 0
  check "a collector at ${collector#$https} was asked once" test "$(requests POST | wc -l)" = 1
done
finish
