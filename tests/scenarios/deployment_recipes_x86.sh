#!/usr/bin/env bash
# The management tools' recipes of the administrator's guide (docs/deploying.md, blocks marked
# "recipe"), checked against the 32-bit installer: each recipe's detection rule finds nothing
# before the install, finds the runtime after a silent install, and finds nothing again after
# the recipe's own uninstall command. The Group Policy scripts run as written (the share path
# replaced by this build's installer); Ansible's product code must be the one the install
# registers.
source "$(dirname "$0")/lib.sh"
guide="$QRT_SOURCE_DIR/docs/deploying.md"

# One line per recipe, fields separated by US: NAME, VIEW, KEY, VALUE, INSTALL, UNINSTALL,
# PRODUCT (Ansible's product code, else empty). The Group Policy recipe's INSTALL and UNINSTALL
# are its scripts, with lines separated by RS.
recipes=$(/usr/bin/python3 - "$guide" <<'EOF'
import json, re, sys

text = open(sys.argv[1], encoding='utf-8').read()
blocks = {}
for m in re.finditer(r'<!-- example: recipe (\S+) (\S+) -->\n```[a-z]*\n(.*?)\n```', text, re.S):
    blocks[(m.group(1), m.group(2))] = m.group(3)

def need(pattern, body, what):
    m = re.search(pattern, body)
    if not m:
        sys.exit(f'the recipe has no {what}')
    return m.group(1)

def hklm(path):
    return re.sub(r'^(HKEY_LOCAL_MACHINE|HKLM:?)\\', r'HKLM\\', path)

rows = []
ps = blocks[('configmgr', 'application')]
rows.append(['configmgr', '64' if '-Is64Bit' in ps else '32',
             'HKLM\\' + need(r'-KeyName "([^"]+)"', ps, 'key'), need(r'-ValueName "([^"]+)"', ps, 'value'),
             need(r'-InstallCommand "([^"]+)"', ps, 'install command'),
             need(r'-UninstallCommand "([^"]+)"', ps, 'uninstall command'), ''])

app = json.loads(blocks[('intune', 'app')])
rule = [r for r in app['rules'] if r['ruleType'] == 'detection'][0]
rows.append(['intune', '32' if rule['check32BitOn64System'] else '64', hklm(rule['keyPath']), rule['valueName'],
             app['installCommandLine'], app['uninstallCommandLine'], ''])

gpo = blocks[('gpo', 'install')]
query = re.search(r'reg query "([^"]+)" /v (\S+) /reg:(32|64)', gpo)
rows.append(['gpo', query.group(3), query.group(1), query.group(2),
             gpo.replace('\n', '\x1e'), blocks[('gpo', 'uninstall')].replace('\n', '\x1e'), ''])

play = blocks[('ansible', 'playbook')]
path = need(r'win_reg_stat:\s*\n\s*path: (.+)', play, 'registry path').strip()
view = '32' if '\\WOW6432Node\\' in path else '64'
product = need(r'product_id: "([^"]+)"', play, 'product code')
removal = blocks[('ansible', 'uninstall')]
if need(r'product_id: "([^"]+)"', removal, 'product code') != product:
    sys.exit('the Ansible recipes name two product codes')
arguments = need(r'\n\s*arguments: (.+)', removal, 'uninstall arguments').strip()
install = need(r'win_package:\s*\n\s*path: (.+)', play, 'installer').strip().split('\\')[-1]
install += ' ' + need(r'\n\s*arguments: (.+)', play, 'install arguments').strip()
rows.append(['ansible', view, hklm(path.replace('\\WOW6432Node', '')), need(r'\n\s*name: (\S+)\n', play, 'value'),
             install, f'msiexec.exe /x {product} {arguments}', product])
print('\n'.join('\x1f'.join(row) for row in rows))
EOF
) || { echo "FAILED: the guide's recipes cannot be read"; exit 1; }

installer_windows_path=$(winepath_of "$QRT_BUILD_DIR/qrtoffline.exe")
uninstall_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'

detected() { test -n "$(reg_query "$view" "$key" "$value" | grep -F "$value")"; }
not_detected() { ! detected; }
product_registered() { test -n "$(reg_query 32 "$uninstall_key\\$product")"; }
product_gone() { ! product_registered; }

# run_script NAME TEXT: a batch file of the guide (lines separated by RS), with CRLF lines as
# an editor on Windows writes them and the share replaced by this build's installer; its exit
# code is SCRIPT_EXIT.
run_script() {
  local file="$PREFIX/drive_c/deploy/$1.cmd"
  mkdir -p "$(dirname "$file")"
  tr '\036' '\n' <<<"$2" | sed "s|\\\\\\\\fileserver\\\\deploy\\\\quor\\\\qrtoffline.exe|${installer_windows_path//\\/\\\\}|; s/\$/\r/" >"$file"
  SCRIPT_EXIT=0
  in_wine cmd /c "C:\\deploy\\$1.cmd" >/dev/null || SCRIPT_EXIT=$?
}

# run_command LINE: one command line of a recipe, through the command interpreter.
run_command() {
  COMMAND_EXIT=0
  in_wine cmd /c "$1" >/dev/null || COMMAND_EXIT=$?
}

count=0
# The recipes come on descriptor 3: the Windows programs in the loop read standard input.
while IFS=$'\x1f' read -r -u 3 name view key value install uninstall product; do
  count=$((count + 1))
  check "$name: the detection rule is the runtime's key" test "$key" = 'HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'
  check "$name: the detection rule reads QuorHome" test "$value" = QuorHome
  check "$name: the detection rule reads the 32-bit view" test "$view" = 32
  use_fresh_prefix
  check "$name: nothing is detected before the install" not_detected
  if [ "$name" = gpo ]; then
    run_script startup "$install"
    check "$name: the start-up script installs (exit 0)" test "$SCRIPT_EXIT" = 0
  else
    check "$name: the install command is the silent install" test "$install" = "qrtoffline.exe /s"
    run_installer /s
    check "$name: the silent install ends with 0" test "$EXIT_CODE" = 0
  fi
  check "$name: the runtime is detected after the install" detected
  if [ -n "$product" ]; then
    check "$name: the install registers the recipe's product code" product_registered
  fi
  if [ "$name" = gpo ]; then
    rm -f "$(installer_log)"
    run_script startup "$install"
    check "$name: the start-up script skips a machine that has the runtime" test "$SCRIPT_EXIT" = 0
    check "$name: the installer did not run again" test ! -e "$(installer_log)"
    run_script removal "$uninstall"
    check "$name: the removal script ends with 0" test "$SCRIPT_EXIT" = 0
  else
    run_command "$uninstall"
    check "$name: the uninstall command ends with 0" test "$COMMAND_EXIT" = 0
  fi
  check "$name: nothing is detected after the uninstall command" not_detected
  if [ -n "$product" ]; then
    check "$name: the product code is gone after the uninstall" product_gone
  fi
done 3<<<"$recipes"
check "the guide has the four recipes" test "$count" = 4
finish
