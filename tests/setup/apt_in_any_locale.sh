#!/usr/bin/env bash
# The guest's kernel package is found from apt's answer under the machine's locale and under
# zh_CN.UTF-8, where apt says "依赖:" instead of "Depends:".
set -uo pipefail
setup=$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup
if ! LC_ALL=C apt-cache depends linux-image-amd64 2>/dev/null | grep -q 'Depends: linux-image-'; then
  echo "apt knows no linux-image-amd64 here (no package lists): skipped"
  exit 77
fi
fail=0
for loc in C C.UTF-8 zh_CN.UTF-8; do
  got=$(LC_ALL=$loc LANG=$loc bash "$setup" --guest-kernel-package 2>&1)
  if [[ "$got" =~ ^linux-image-[0-9][^[:space:]]*-amd64$ ]]; then
    echo "ok: LC_ALL=$loc: $got"
  else
    echo "FAILED: LC_ALL=$loc: '$got'"
    fail=1
  fi
done
exit $fail
