#!/usr/bin/env bash
# The i686 program in a 64-bit Wine prefix, as on 64-bit Windows 7 and 8: start, the checks of
# page 2 (the system label ends in "64位)"), the catalog with its recommendation, a download,
# and a reinstall deployment with the restart recorded: carried files, ghostwj.bat, the boot
# files and the boot entry's commands as on 32-bit Windows.
#   wow64_road.sh BIN_DIR        (the prefix: build/wineprefix-i686-wow64)
set -uo pipefail
bin=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
unset WINEPREFIX_OVERRIDE
export TOLVRIK_ARCH=i686 TOLVRIK_WOW64=1
. "$top/scripts/wine-env"
# The cases below may run while the suite runs the same ones: scratch folders of their own.
export TOLVRIK_SCRATCH=$bin/../scratch-wow64
mkdir -p "$TOLVRIK_SCRATCH"
"$top/scripts/make-prefix" || exit 1
# This prefix has a session of its own beside the suite's.
"$WINESERVER" -p
timeout 120 "$WINE" cmd /c exit </dev/null >/dev/null 2>&1
trap '"$WINESERVER" -k 2>/dev/null' EXIT
# A 32-bit program there sees the machine's own architecture in PROCESSOR_ARCHITEW6432
# (a 64-bit one has no such variable): the 32-bit command interpreter tells.
arch=$(timeout 60 "$WINE" 'C:\windows\syswow64\cmd.exe' /c echo %PROCESSOR_ARCHITEW6432% </dev/null 2>/dev/null | tr -d '\r')
if [ "$arch" != AMD64 ]; then
  echo "wow64_road: the prefix does not run the program under WoW64 (PROCESSOR_ARCHITEW6432=$arch)"
  exit 1
fi

fail=0
run() {
  local prog=$1 filter=$2 out want
  echo "== $prog --gtest_filter=$filter"
  out=$(TOLVRIK_EXPECT_OS_BITS=64 "$top/scripts/wine-run" "$bin/$prog.exe" --gtest_color=no \
    --gtest_filter="$filter" 2>&1) || fail=1
  echo "$out"
  # Every named case must have run and passed: a renamed case must not pass by its absence.
  want=$(tr ':' '\n' <<<"$filter" | grep -c .)
  [ "$(grep -c '^\[       OK \]' <<<"$out")" = "$want" ] || { echo "wow64_road: not all $want case(s) passed"; fail=1; }
}
run checks_e2e_tests 'CheckPagesE2e.ReinstallRoadPassesAndLeadsToPage3'
run catalog_e2e_tests 'CatalogE2E.RefreshListsTheSiteCatalogAndKeepsItsRowsWhenTheSiteFails:DownloadE2E.TheImageIsDownloadedWithProgressThenThePromptOpens'
run e2e_tests 'MainWindow.CarriedFilesDataDirectoryAndShortcutAreWritten:DeployE2E.RebootPromptCountsDownAndRebootNowDeploysTheReinstallWithBcdEntry'
exit $fail
