#!/usr/bin/env python3
"""Runs assemble-payload.sh on packager folders: a complete one leaves no stand-in, a missing
or misnamed file fails the build and names the file.

packager_folder_test.py ASSEMBLE_SCRIPT TEXTS_DIR SCRATCH_DIR
"""
import os
import shutil
import subprocess
import sys
import unittest

SCRIPT, TEXTS, SCRATCH = sys.argv[1], sys.argv[2], sys.argv[3]

# The outside files a packager folder holds, as the README lists them.
NAMES = ["grldr", "grldr.mbr", "bcdedit.exe", "BOOTSECT.BIN", "IO.SYS", "COMMAND.COM",
         "HIMEM.SYS", "RAMDRIVE.SYS", "FINDRAMD.EXE", "SETRAMD.BAT", "XMSMAN.EXE", "CWSDPR0.EXE",
         "NDOS.EXE", "GHOST.EXE", "ATTRIB.EXE", "DOSKEY.COM", "EDIT.COM", "CTMOUSE.EXE",
         "AEFDISK.EXE", "NTFS.EXE", "PW.EXE", "SM.EXE", "SMLACE.COM", "R.COM", "OFF.COM",
         "CMOS.COM", "NLS/936.CPI"]


class PackagerFolder(unittest.TestCase):
    def setUp(self):
        self.root = os.path.join(SCRATCH, self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        self.pkg = os.path.join(self.root, "pkg")
        self.out = os.path.join(self.root, "out")
        os.makedirs(os.path.join(self.pkg, "NLS"))
        for name in NAMES:
            size = 512 if name == "BOOTSECT.BIN" else 64
            with open(os.path.join(self.pkg, name), "wb") as f:
                f.write((name.encode() + b"|") * (size // len(name) + 1))
                f.truncate(size)
        self.standin = os.path.join(self.root, "bcdedit-standin.exe")
        with open(self.standin, "wb") as f:
            f.write(b"stand-in")

    def assemble(self):
        return subprocess.run(["bash", SCRIPT, TEXTS, self.out, self.pkg, self.standin],
                              capture_output=True, text=True, timeout=120)

    def test_complete_folder_leaves_no_stand_in(self):
        run = self.assemble()
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(self.out, "stand-ins.txt")) as f:
            self.assertEqual(f.read(), "")
        for name in ("grldr", "grldr.mbr", "bcdedit.exe"):
            with open(os.path.join(self.out, name), "rb") as a, open(os.path.join(self.pkg, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)

    def test_missing_or_misnamed_file_fails_naming_it(self):
        cases = [
            ("missing", lambda: os.remove(os.path.join(self.pkg, "grldr.mbr")), ["grldr.mbr is missing"]),
            ("misnamed", lambda: os.rename(os.path.join(self.pkg, "GHOST.EXE"), os.path.join(self.pkg, "ghost.exe")),
             ["GHOST.EXE is missing", "ghost.exe is not one of the expected names"]),
            ("missing code page", lambda: os.remove(os.path.join(self.pkg, "NLS", "936.CPI")),
             ["NLS/936.CPI is missing"]),
        ]
        for name, change, messages in cases:
            with self.subTest(name):
                self.setUp()
                change()
                run = self.assemble()
                self.assertNotEqual(run.returncode, 0)
                for message in messages:
                    self.assertIn(message, run.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.out, "stand-ins.txt")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
