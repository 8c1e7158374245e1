#!/usr/bin/env bash
# Builds the x87 probe for i686 Linux twice and runs both under qemu-i386: with the
# product's floating-point flags and control word it must pass; built and run the way
# the C runtime used to leave things (64-bit precision, no rounding on store) it must
# fail, or the probe would prove nothing.
set -euo pipefail
src="$1"; out="$2"; shift 2
product_flags=("$@")
cxx=i686-linux-gnu-g++
common=(-std=c++20 -O2 -march=i686 -mfpmath=387 -I"$src/src" -static)
files=("$src/tests/x87/x87_probe.cpp" "$src/src/download/progress_text.cpp" "$src/src/app/rounding.cpp")
mkdir -p "$out"
i686-linux-gnu-gcc -O2 -c "$src/src/platform/x87_precision.c" -o "$out/x87_precision.o"
$cxx "${common[@]}" "${product_flags[@]}" "${files[@]}" "$out/x87_precision.o" -o "$out/probe-product"
$cxx "${common[@]}" "${files[@]}" "$out/x87_precision.o" -o "$out/probe-plain"
qemu-i386 "$out/probe-product"
if qemu-i386 "$out/probe-plain" plain; then
  echo "x87 probe: the plain build did not show the excess-precision fault; the probe proves nothing"
  exit 1
fi
echo "x87 probe: the product's flags give IEEE double results on x87"
