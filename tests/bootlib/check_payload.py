#!/usr/bin/env python3
"""Checks the assembled boot payload and qrx.dll's exports on the Linux side.

check_payload.py PAYLOAD_DIR QRX_DLL
"""
import os
import struct
import subprocess
import sys
import unittest

PAYLOAD, QRX = sys.argv[1], sys.argv[2]
RDOS = os.path.join(PAYLOAD, "rdos.ima")
MTOOLS_ENV = dict(os.environ, MTOOLSRC="/dev/null", MTOOLS_SKIP_CHECK="1",
                  PATH=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")  # fsck.fat


def crlf(*lines):
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


MENU_LST = b"\xef\xbb\xbf" + crlf(
    "timeout 5", "default 0", "color blue", "", "#graphicsmode -1 800:600", "",
    "#font /Boot/grub/234.hex", "color border=0xffffff", "", "title YES" + ">" * 9,
    "map --mem /rdos.ima (fd0)", "map --hook", "chainloader (fd0)+1", "rootnoverify (fd0)", "",
    "title NO" + "<" * 10, "configfile (md)4+8")

DOS_TEXTS = {
    "CONFIG.SYS": crlf(
        "device=himem.sys /testmem:off", "files=10", "buffers=10", "dos=high,umb", "stacks=9,256",
        "devicehigh=ramdrive.sys /E 4096", "lastdrive=z"),
    "MSDOS.SYS": crlf(
        "[options]", "BootGUI=0", "DisableLog=1", "BootWarn=0", "BootMenu=0", "BootMenuDefault=1",
        "BootMenuDelay=0", "DoubleBuffer=0", "Drvspace=0", "Dblspace=0", "Logo=0", "SystemReg=0"),
    "AUTOEXEC.BAT": crlf(
        "@ECHO OFF", "SET TZ=GMT-8", "SET DIRCMD=/O:N",
        "set LglDrv=27 * 26 Z 25 Y 24 X 23 W 22 V 21 U 20 T 19 S 18 R 17 Q 16 P 15",
        "set LglDrv=%LglDrv% O 14 N 13 M 12 L 11 K 10 J 9 I 8 H 7 G 6 F 5 E 4 D 3 C",
        "call setramd.bat %LglDrv%", "SET LglDrv=", "SET PATH=A:\\", "xmsman", "cwsdpr0",
        "ndos -lfn -mountall -cp:936", "%RAMD%:", "call A:\\batch.bat", "xmsman -c", "ghostwj.bat"),
    "M.BAT": crlf("@ECHO OFF", "CLS", "TYPE A:\\HELP.TXT"),
    "HELP.TXT": crlf(
        "=" * 29, "     ATTRIB", "     AEFDISK", "     CTMOUSE", "     EDIT", "     GHOST -nousb -noide",
        "     M", "     NTFS", "     PW", "     R", "=" * 29),
}
# Its first three lines are fixed; the rest restores boot.ini (run under cmd by bootlib tests).
BATCH_HEAD = crlf(
    "@ECHO OFF",
    "FOR %%b in (c d e f g h i j k l m n o p q r s t u v w x y) DO IF EXIST %%b:\\ghostwj.bat SET s=%%b",
    "COPY %s%:\\ghostwj.bat")

OUTSIDE_FILES = [
    "IO.SYS", "COMMAND.COM", "HIMEM.SYS", "RAMDRIVE.SYS", "FINDRAMD.EXE", "SETRAMD.BAT", "XMSMAN.EXE",
    "CWSDPR0.EXE", "NDOS.EXE", "GHOST.EXE", "ATTRIB.EXE", "DOSKEY.COM", "EDIT.COM", "CTMOUSE.EXE",
    "AEFDISK.EXE", "NTFS.EXE", "PW.EXE", "SM.EXE", "SMLACE.COM", "R.COM", "OFF.COM", "CMOS.COM",
    "NLS/936.CPI"]


def image_file(name):
    return subprocess.run(["mcopy", "-n", "-i", RDOS, "::" + name, "-"], env=MTOOLS_ENV,
                          capture_output=True, check=True).stdout


def stand_ins():
    with open(os.path.join(PAYLOAD, "stand-ins.txt")) as f:
        return set(f.read().split())


class Texts(unittest.TestCase):
    def test_menu_lst(self):
        with open(os.path.join(PAYLOAD, "menu.lst"), "rb") as f:
            self.assertEqual(MENU_LST, f.read())
        self.assertEqual(260, len(MENU_LST))

    def test_dos_texts_in_the_image(self):
        for name, text in DOS_TEXTS.items():
            with self.subTest(name):
                self.assertEqual(text, image_file(name))

    def test_batch_bat(self):
        batch = image_file("BATCH.BAT")
        self.assertTrue(batch.startswith(BATCH_HEAD))
        self.assertTrue(batch.endswith(b"\r\n"))
        self.assertNotIn(b"\n", batch.replace(b"\r\n", b""))


class FloppyImage(unittest.TestCase):
    def test_geometry(self):
        with open(RDOS, "rb") as f:
            image = f.read()
        self.assertEqual(2949120, len(image))
        boot = image[:512]
        self.assertEqual(b"MSWIN4.1", boot[3:11])
        fields = struct.unpack_from("<HBHBHHBHHH", boot, 11)
        # bytes/sector, sectors/cluster, reserved, FATs, root entries, sectors, media,
        # sectors/FAT, sectors/track, heads
        self.assertEqual((512, 2, 1, 2, 240, 5760, 0xF0, 9, 36, 2), fields)
        self.assertEqual(b"FAT12   ", boot[54:62])
        self.assertEqual(b"\x55\xaa", boot[510:512])

    def test_fsck_finds_nothing(self):
        result = subprocess.run(["fsck.fat", "-n", RDOS], env=MTOOLS_ENV, capture_output=True, text=True)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)

    def test_root_directory(self):
        bare = subprocess.run(["mdir", "-b", "-i", RDOS, "::"], env=MTOOLS_ENV, capture_output=True,
                              text=True, check=True).stdout.split()
        self.assertEqual("::/IO.SYS", bare[0], "the DOS boot code loads the first entry")
        self.assertIn("::/Ghost.exe", bare, "GHOST.EXE with its long name")
        for name in list(DOS_TEXTS) + ["BATCH.BAT"] + OUTSIDE_FILES:
            with self.subTest(name):
                self.assertTrue(image_file(name))

    def test_stand_ins_say_what_they_are(self):
        for name in stand_ins() & set(OUTSIDE_FILES):
            with self.subTest(name):
                self.assertEqual(
                    ("Tolvrik stand-in for %s: the packager supplies the real file.\r\n" % name).encode(),
                    image_file(name))


class Exports(unittest.TestCase):
    def test_exactly_the_three_gbk_names(self):
        with open(QRX, "rb") as f:
            pe = f.read()
        header = struct.unpack_from("<I", pe, 0x3C)[0]
        self.assertEqual(b"PE\0\0", pe[header:header + 4])
        sections = struct.unpack_from("<H", pe, header + 6)[0]
        optional_size = struct.unpack_from("<H", pe, header + 20)[0]
        optional = header + 24
        magic = struct.unpack_from("<H", pe, optional)[0]
        export_rva = struct.unpack_from("<I", pe, optional + (96 if magic == 0x10B else 112))[0]
        table = []
        for i in range(sections):
            s = optional + optional_size + 40 * i
            size, rva, _, raw = struct.unpack_from("<IIII", pe, s + 8)
            table.append((rva, max(size, 1), raw))

        def at(rva):
            for start, size, raw in table:
                if start <= rva < start + size:
                    return raw + rva - start
            raise ValueError(rva)

        def text(rva):
            o = at(rva)
            return pe[o:pe.index(b"\0", o)]

        d = at(export_rva)
        name_rva = struct.unpack_from("<I", pe, d + 12)[0]
        functions, count, _, names_rva = struct.unpack_from("<IIII", pe, d + 20)
        self.assertEqual(3, functions)
        names = [text(struct.unpack_from("<I", pe, at(names_rva) + 4 * i)[0]) for i in range(count)]
        self.assertEqual(b"qrx.dll", text(name_rva))
        expected = sorted(n.encode("gbk") for n in ["写出配置文件", "写WIN7启动菜单", "写启动菜单XP"])
        self.assertEqual(expected, names)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
