#!/usr/bin/env bash
# Runs a Windows test program in a Wine session of its own:
# - Wine refuses writes to read-only files, as Windows does. As root, Wine (its wineserver
#   included) writes them anyway, because root may override file modes; so the session runs
#   without those capabilities, under a wineserver of its own.
# - Drives D: and E: are empty folders of this session (drive C: is the test prefix's).
# A wineserver of its own needs a prefix of its own; it shares the test prefix's drive C:.
#   private_session.sh PROGRAM [ARGS...]
set -euo pipefail
. "$TOLVRIK_SOURCE/scripts/wine-env"
shared=$WINEPREFIX
session=$TOLVRIK_BIN/../scratch/private-session
no_override() { setpriv --bounding-set=-dac_override,-dac_read_search "$@"; }

rm -rf "$session"
mkdir -p "$session/prefix/dosdevices" "$session/d" "$session/e"
cp "$shared"/system.reg "$shared"/user.reg "$shared"/userdef.reg "$shared"/.update-timestamp "$session/prefix/"
ln -s "$shared/drive_c" "$session/prefix/dosdevices/c:"
ln -s "$session/d" "$session/prefix/dosdevices/d:"
ln -s "$session/e" "$session/prefix/dosdevices/e:"
ln -s / "$session/prefix/dosdevices/z:"
export WINEPREFIX=$session/prefix

# Check that the capabilities are really gone before trusting a pass.
touch "$session/probe"
chmod a-w "$session/probe"
if no_override sh -c "echo x >'$session/probe'" 2>/dev/null; then
  echo "setpriv did not drop the override capability" >&2
  exit 1
fi

stop() { timeout 60 "$WINESERVER" -k 2>/dev/null || true; }
trap stop EXIT
# The server and Wine's background processes start here, off the test's output pipes.
no_override "$WINESERVER" -p
scale=${TOLVRIK_TIME_SCALE:-1}   # an integer factor where everything runs slower (emulation)
no_override timeout $((120 * scale)) "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
no_override timeout $((300 * scale)) "$WINE" "$@" --gtest_color=no
