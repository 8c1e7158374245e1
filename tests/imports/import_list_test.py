#!/usr/bin/env python3
"""The list of allowed system imports decides: an import without its line is refused, and a
delay-load import library offers only what the list allows (even what the XP-level headers
declare is dropped when it has no line).
usage: import_list_test.py CHECK_IMPORTS ARCH PROBE.exe"""
import os
import subprocess
import sys
import tempfile

check, arch, probe = sys.argv[1:4]
system_list = os.path.join(os.path.dirname(os.path.abspath(check)), "system-imports.txt")
newer = ("GetTickCount64,strcpy_s,GetSystemTimePreciseAsFileTime,GetThreadId,"
         "GetCurrentProcessorNumber,RegGetValueA,RegDeleteKeyExA,SetThreadStackGuarantee")
failures = []


def run(*args):
    r = subprocess.run(["python3", check, "--arch", arch] + list(args), capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


with tempfile.TemporaryDirectory() as tmp:
    # An XP function the probe imports, its line taken out: now refused for that alone.
    trimmed = os.path.join(tmp, "trimmed.txt")
    with open(system_list) as f, open(trimmed, "w") as out:
        out.writelines(l for l in f if not l.startswith("kernel32.dll | GetTickCount |"))
    rc, text = run("--list", trimmed, "--expect-refused", newer + ",GetTickCount", probe)
    if rc != 0 or "GetTickCount: not in trimmed.txt: a new import needs its entry" not in text:
        failures.append("unlisted GetTickCount: %s" % text)

    # Delay-load definitions: listed XP functions stay; newer, unlisted and unknown ones go.
    cases = [
        ("kernel32.dll", ["GetTickCount@0", "GetThreadId@4", "GetTickCount64@0", "NoSuchExport@0",
                          "GetCurrentProcessId@0"], ["GetTickCount@0", "GetCurrentProcessId@0"]),
        ("shell32.dll", ["ShellExecuteA@24", "DragAcceptFiles@8", "Shell_NotifyIconA@8"],
         ["ShellExecuteA@24", "Shell_NotifyIconA@8"]),
    ]
    for dll, offered, kept in cases:
        src, dst = os.path.join(tmp, "in.def"), os.path.join(tmp, "out.def")
        with open(src, "w") as f:
            f.write("LIBRARY %s\nEXPORTS\n%s\n" % (dll, "\n".join(offered)))
        rc, text = run("--filter-def", src, dst)
        got = [l for l in open(dst).read().split() if l not in ("LIBRARY", "EXPORTS", dll)] if rc == 0 else text
        if got != kept:
            failures.append("%s definitions: expected %s, got %s" % (dll, kept, got))
for f in failures:
    print("FAIL", f)
print("import list: %s" % ("ok" if not failures else "%d failure(s)" % len(failures)))
sys.exit(1 if failures else 0)
