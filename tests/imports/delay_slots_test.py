#!/usr/bin/env python3
"""The delay-load check must pass a sound binary and refuse a slot that is 0, a slot that
points outside the code, and (on i686) the link made without the stub fix.
usage: delay_slots_test.py CHECK_IMPORTS ARCH GOOD.exe [UNFIXED.exe]"""
import shutil
import struct
import sys
import tempfile
from importlib.machinery import SourceFileLoader

check = SourceFileLoader("check_imports", sys.argv[1]).load_module()
arch, good = sys.argv[2], sys.argv[3]
unfixed = sys.argv[4] if len(sys.argv) > 4 else None
nm = "%s-w64-mingw32-nm" % arch
failures = []


def faults(path):
    return check.delay_imports_of(path, check.delay_descriptor_symbols(path, nm))


names, found = faults(good)
if "ShellExecuteA" not in names.get("shell32.dll", []) or found:
    failures.append("sound probe: %s %s" % (names, found))

img = check.PeImage(good)
sym = check.delay_descriptor_symbols(good, nm)
desc = check.DESCRIPTOR.unpack(img.read(sym[0] - img.base, check.DESCRIPTOR.size))
iat_rva = desc[3]
sec = img.section_of(iat_rva)
slot_off = sec[4] + iat_rva - sec[1]
data_rva = next(s[1] for s in img.sections if not s[5] & 0x20000000 and s[3])
cases = [("zero slot", 0, "delay-load slot is 0"),
         ("slot into data", img.base + data_rva, "is not in the binary's code")]
with tempfile.TemporaryDirectory() as tmp:
    for what, value, want in cases:
        bad = "%s/bad.exe" % tmp
        shutil.copy(good, bad)
        with open(bad, "r+b") as f:
            f.seek(slot_off)
            f.write(value.to_bytes(img.ptr, "little"))
        _, got = faults(bad)
        if not any(want in g for g in got):
            failures.append("%s: expected '%s', got %s" % (what, want, got))
if unfixed:
    _, got = faults(unfixed)
    if not any("ShellExecuteA: delay-load slot is 0" in g for g in got):
        failures.append("unfixed i686 link: expected a 0 slot, got %s" % got)
for f in failures:
    print("FAIL", f)
print("delay-load check: %s" % ("ok" if not failures else "%d failure(s)" % len(failures)))
sys.exit(1 if failures else 0)
