#!/usr/bin/env bash
# Assembles the files qrx.dll carries: menu.lst, the DOS floppy rdos.ima, grldr, grldr.mbr
# and bcdedit.exe.
#   assemble-payload.sh TEXTS OUT PACKAGER_DIR BCDEDIT_STANDIN
# TEXTS holds our own texts (LF line ends in the tree). Outside parties' files are taken from
# PACKAGER_DIR, which must hold every one of them under its exact name and nothing else (a
# missing or misnamed file fails the build, naming it). Without PACKAGER_DIR a small stand-in
# of ours takes each name (listed in OUT/stand-ins.txt) and the payload cannot boot.
set -euo pipefail
texts=$1 out=$2 pkg=$3 bcdedit_standin=$4
export MTOOLSRC=/dev/null MTOOLS_SKIP_CHECK=1 PATH="$PATH:/usr/sbin:/sbin"  # mkfs.fat

# The floppy's files in copying order: IO.SYS first so that it is the first entry and starts
# at the first cluster, as the DOS boot code expects. "own" files are our texts.
files=(
  "IO.SYS outside" "MSDOS.SYS own" "COMMAND.COM outside" "CONFIG.SYS own" "AUTOEXEC.BAT own"
  "BATCH.BAT own" "HIMEM.SYS outside" "RAMDRIVE.SYS outside" "FINDRAMD.EXE outside"
  "SETRAMD.BAT outside" "XMSMAN.EXE outside" "CWSDPR0.EXE outside" "NDOS.EXE outside"
  "GHOST.EXE outside Ghost.exe" "ATTRIB.EXE outside" "M.BAT own" "HELP.TXT own"
  "DOSKEY.COM outside" "EDIT.COM outside" "CTMOUSE.EXE outside" "AEFDISK.EXE outside"
  "NTFS.EXE outside" "PW.EXE outside" "SM.EXE outside" "SMLACE.COM outside" "R.COM outside"
  "OFF.COM outside" "CMOS.COM outside" "NLS/936.CPI outside"
)

# check_packager_folder: every outside file present, no other file (a misnamed one would
# otherwise be dropped silently).
check_packager_folder() {
  local -a needed=(grldr grldr.mbr bcdedit.exe BOOTSECT.BIN)
  local entry name kind rest found bad=0
  for entry in "${files[@]}"; do
    read -r name kind rest <<<"$entry"
    [ "$kind" = outside ] && needed+=("$name")
  done
  if [ ! -d "$pkg" ]; then
    echo "boot payload: packager folder $pkg does not exist" >&2
    exit 1
  fi
  for name in "${needed[@]}"; do
    if [ ! -f "$pkg/$name" ]; then
      echo "boot payload: $pkg/$name is missing" >&2
      bad=1
    fi
  done
  while IFS= read -r found; do
    found=${found#./}
    if [[ " ${needed[*]} " != *" $found "* ]]; then
      echo "boot payload: $pkg/$found is not one of the expected names: ${needed[*]}" >&2
      bad=1
    fi
  done < <(cd "$pkg" && find . -type f | LC_ALL=C sort)
  [ "$bad" = 0 ] || exit 1
}
[ -z "$pkg" ] || check_packager_folder

mkdir -p "$out"
work="$out/rdos.d"
rm -rf "$work" "$out/stand-ins.txt"
mkdir -p "$work"
: >"$out/stand-ins.txt"

crlf() { sed 's/$/\r/' "$1"; }

# outside NAME DEST: the packager's file, or a stand-in note under the same name.
outside() {
  if [ -n "$pkg" ] && [ -f "$pkg/$1" ]; then
    cp "$pkg/$1" "$2"
  else
    printf 'Tolvrik stand-in for %s: the packager supplies the real file.\r\n' "$1" >"$2"
    echo "$1" >>"$out/stand-ins.txt"
  fi
}

# menu.lst: UTF-8 with a byte-order mark, CR LF after every line.
{ printf '\357\273\277'; crlf "$texts/menu.lst"; } >"$out/menu.lst"

outside grldr "$out/grldr"
outside grldr.mbr "$out/grldr.mbr"
if [ -n "$pkg" ] && [ -f "$pkg/bcdedit.exe" ]; then
  cp "$pkg/bcdedit.exe" "$out/bcdedit.exe"
else
  cp "$bcdedit_standin" "$out/bcdedit.exe"
  echo bcdedit.exe >>"$out/stand-ins.txt"
fi

# Boot sector of the floppy: the packager's MS-DOS 7.1 one, else one made by mkfs.fat whose
# boot code only prints a notice. mformat keeps its code and OEM name and sets the geometry.
if [ -n "$pkg" ] && [ -f "$pkg/BOOTSECT.BIN" ]; then
  cp "$pkg/BOOTSECT.BIN" "$work/BOOTSECT.BIN"
else
  printf 'Tolvrik stand-in boot floppy: the DOS system files were not supplied.\r\n' >"$work/notice.txt"
  mkfs.fat -C "$work/blank.ima" 2880 -F 12 -S 512 -s 2 -R 1 -f 2 -r 240 -M 0xF0 -g 2/36 -D 0 \
    --invariant -m "$work/notice.txt" >/dev/null
  head -c 512 "$work/blank.ima" >"$work/BOOTSECT.BIN"
  printf 'MSWIN4.1' | dd of="$work/BOOTSECT.BIN" bs=1 seek=3 conv=notrunc status=none
  echo BOOTSECT.BIN >>"$out/stand-ins.txt"
fi

img="$work/rdos.ima"
mformat -C -i "$img" -f 2880 -B "$work/BOOTSECT.BIN" -N 20141206 ::
mkdir -p "$work/files/NLS"
for entry in "${files[@]}"; do
  read -r name kind stored <<<"$entry"
  src="$work/files/$name"
  [ "$name" = NLS/936.CPI ] && mmd -i "$img" ::NLS
  if [ "$kind" = own ]; then crlf "$texts/dos/$name" >"$src"; else outside "$name" "$src"; fi
  mcopy -i "$img" -D o "$src" "::${stored:-$name}"
done
mv "$img" "$out/rdos.ima"
