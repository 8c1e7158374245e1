#!/usr/bin/env bash
# The demo as a user takes it after scripts/run: the catalog listed, "安装此系统" on the first
# row, the download, the reboot prompt counting down, then the reinstall deployed with its
# restart only traced: ghostwj.bat at C:\, the boot entry's bcdedit commands recorded where
# the README says, and no recording bcdedit.exe left in the prefix.
#   demo_road.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-env"
out=$build/scratch/demo-road
rm -rf "$out"
mkdir -p "$out"
# The deployment writes at C:\ and the headless demo ends its Wine session: outside the
# guest (where this test has a prefix copy of its own already) it gets a copy of the prefix.
if [ "${TOLVRIK_IN_GUEST:-}" != 1 ]; then
  cp -a "$WINEPREFIX" "$out/prefix"
  export WINEPREFIX_OVERRIDE=$out/prefix WINEPREFIX=$out/prefix
fi
c=$WINEPREFIX/drive_c
rm -f "$c/ghostwj.bat" "$c/grldr" "$c/grldr.mbr" "$c/menu.lst" "$c/rdos.ima" "$c/windows/system32/bcdedit.exe"
rm -rf "$WINEPREFIX/drive_d/marvosk"

TOLVRIK_DEMO_HEADLESS=1 TOLVRIK_DEMO_SECONDS=1 TOLVRIK_DEMO_INSTALL=1 "$top/scripts/demo-session" "$out/demo"
rc=$?
fail=0
check() { if [ "$2" = "$3" ]; then echo "ok: $1"; else printf 'FAILED: %s\n  want: %q\n  got:  %q\n' "$1" "$3" "$2"; fail=1; fi; }
check "the demo walked to the traced restart" "$rc" 0
check "ghostwj.bat" "$(cat "$c/ghostwj.bat" 2>/dev/null)" \
  'ghost.exe -clone,mode=pload,src=1:2\marvosk\win7_64.gho:1,dst=1:1 -fx -sure -rb'
id='{ffffffff-8d96-11de-8e71-ffffffffffff}'
want_bcd=$(printf '%s\r\n' "/create  $id /d \"Tolvrik一键重装系统\" /application BOOTSECTOR" \
  "/set $id device partition=C:" "/set  $id  path  \\grldr.mbr" "/displayorder $id /addlast" \
  "/bootsequence $id" "/timeout 5" | iconv -f UTF-8 -t GBK | od -An -tx1)
check "the recorded bcdedit commands" "$(od -An -tx1 <"$out/demo/demo-bcdedit.txt" 2>/dev/null)" "$want_bcd"
trace=$(tr -d '\r' <"$out/demo/demo-trace.txt" 2>/dev/null)
for line in "Deploy reinstall" "ExitWindowsEx EWX_REBOOT|EWX_FORCE" "ExitWindowsEx EWX_REBOOT" "Run shutdown -r -s"; do
  check "traced once: $line" "$(grep -cxF "$line" <<<"$trace")" 1
done
check "no message box" "$(grep -c '^MsgBox' <<<"$trace")" 0
check "the recording bcdedit.exe is taken out again" "$([ -e "$c/windows/system32/bcdedit.exe" ] && echo left || echo gone)" gone
[ $fail = 0 ] || { echo "--- trace"; echo "$trace"; }
[ "${TOLVRIK_IN_GUEST:-}" = 1 ] || rm -rf "$out/prefix"
exit $fail
