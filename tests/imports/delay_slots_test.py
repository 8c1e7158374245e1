#!/usr/bin/env python3
"""The delay-load check must pass the program and a probe as built, and refuse copies of the
program with one thing broken: a slot that is 0, that points into data, at its own
`jmp *slot`, or at another slot's load stub; a load stub that jumps elsewhere than its DLL's
other stubs, or out of the code; a slot without its base relocation. On i686 it must also
refuse the probe linked without the stub fix.
usage: delay_slots_test.py CHECK_IMPORTS ARCH PROGRAM.exe PROBE.exe [UNFIXED.exe]"""
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from importlib.machinery import SourceFileLoader

check_script = sys.argv[1]
check = SourceFileLoader("check_imports", check_script).load_module()
arch, program, probe = sys.argv[2:5]
unfixed = sys.argv[5] if len(sys.argv) > 5 else None
nm = "%s-w64-mingw32-nm" % arch
failures = []


def faults(path):
    return check.delay_imports_of(path, check.delay_descriptor_symbols(path, nm))


for path in (program, probe):
    names, found = faults(path)
    if "ShellExecuteA" not in names.get("shell32.dll", []) or found:
        failures.append("%s as built: %s %s" % (path, names, found))

# The program's own layout, read from the file: the slots of two shell32 functions (by
# their __imp_ symbols) and what they hold, the load stubs they point at.
img = check.PeImage(program)
wide = arch == "x86_64"
ptr = 8 if wide else 4
symbols = subprocess.run([nm, program], check=True, capture_output=True, text=True).stdout


def imp_rva(func):
    m = re.search(r"^([0-9a-f]+) I __imp__?%s(@\d+)?$" % func, symbols, re.M)
    return int(m.group(1), 16) - img.base


def file_offset(rva):
    s = img.section_of(rva)
    return s[4] + rva - s[1]


def read(rva, size):
    return img.data[file_offset(rva):file_offset(rva) + size]


slot = imp_rva("ShellExecuteA")
stub = int.from_bytes(read(slot, ptr), "little") - img.base
other_stub = int.from_bytes(read(imp_rva("Shell_NotifyIconA"), ptr), "little") - img.base
# The thunk that calls through the slot, six bytes before the load stub.
thunk = stub - 6
target = struct.unpack("<i", read(thunk + 2, 4))[0] + (thunk + 6 if wide else -img.base)
if read(thunk, 2) != b"\xff\x25" or target != slot:
    failures.append("no `jmp *slot` of ShellExecuteA six bytes before its load stub")
# The load stub's jump: its rel32 field and the end of the stub it counts from.
jump_field, stub_end = (stub + 8, stub + 12) if wide else (stub + 6, stub + 10)
data_rva = next(s[1] for s in img.sections if not s[5] & 0x20000000 and s[3])

# The program's base relocation entry for the slot.
pe = struct.unpack_from("<I", img.data, 0x3C)[0]
reloc_rva, reloc_size = struct.unpack_from("<II", img.data, pe + 24 + (112 if wide else 96) + 40)
reloc_entry = None
off = reloc_rva
while off < reloc_rva + reloc_size and reloc_entry is None:
    page, size = struct.unpack("<II", read(off, 8))
    for e in range(off + 8, off + size, 2):
        v = struct.unpack("<H", read(e, 2))[0]
        if page + (v & 0xFFF) == slot and v >> 12 == (10 if wide else 3):
            reloc_entry = e
    off += size
if reloc_entry is None:
    failures.append("no base relocation of ShellExecuteA's slot in the program")


def word(value):
    return (value % (1 << 8 * ptr)).to_bytes(ptr, "little")


def rel32(to):
    return struct.pack("<i", to - stub_end)


# what, where (RVA), the bytes written there, the fault expected
cases = [
    ("zero slot", slot, word(0), "ShellExecuteA: delay-load slot is 0"),
    ("slot into data", slot, word(img.base + data_rva), "is not in the binary's code"),
    ("slot at its own jmp *slot", slot, word(img.base + thunk),
     "ShellExecuteA: delay-load slot 0x%x does not point at the load stub of that slot"
     % (img.base + thunk)),
    ("slot at another slot's load stub", slot, word(img.base + other_stub),
     "ShellExecuteA: delay-load slot 0x%x does not point at the load stub of that slot"
     % (img.base + other_stub)),
    ("load stub jumping to its own thunk", jump_field, rel32(thunk),
     "shell32.dll: the load stubs jump to different places"),
    ("load stub jumping into data", jump_field, rel32(data_rva), "outside the binary's code"),
    ("slot without base relocation", reloc_entry, b"\0\0",
     "ShellExecuteA: delay-load slot at 0x%x has no base relocation" % (img.base + slot)),
]
with tempfile.TemporaryDirectory() as tmp:
    bad = "%s/Tolvrik.exe" % tmp
    for what, rva, data, want in cases:
        if rva is None:
            continue
        shutil.copy(program, bad)
        with open(bad, "r+b") as f:
            f.seek(file_offset(rva))
            f.write(data)
        _, got = faults(bad)
        if not any(want in g for g in got):
            failures.append("%s: expected '%s', got %s" % (what, want, got))
    # The check as each build runs it fails on the copy whose first call would loop.
    shutil.copy(program, bad)
    with open(bad, "r+b") as f:
        f.seek(file_offset(slot))
        f.write(word(img.base + thunk))
    run = subprocess.run([sys.executable, check_script, "--arch", arch, bad],
                         capture_output=True, text=True)
    if run.returncode == 0 or "does not point at the load stub" not in run.stdout:
        failures.append("check-imports passed the slot at its own jmp *slot: %s" % run.stdout)
if unfixed:
    _, got = faults(unfixed)
    if not any("ShellExecuteA: delay-load slot is 0" in g for g in got):
        failures.append("unfixed i686 link: expected a 0 slot, got %s" % got)
for f in failures:
    print("FAIL", f)
print("delay-load check: %s" % ("ok" if not failures else "%d failure(s)" % len(failures)))
sys.exit(1 if failures else 0)
