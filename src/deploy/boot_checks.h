// What the program checks after each boot-library step, before it arms the restart: the
// library's own report is not enough when a file or an entry did not take.
#pragma once
#include <windows.h>

#include <string>

#include "deploy/boot_library.h"

// The first of rdos.ima, grldr, menu.lst and grldr.mbr at `root` ("C:\") whose size or bytes
// differ from what `library` carries (a missing resource counts as a difference); empty
// when all four match.
std::string FirstUnwrittenBootFile(HMODULE library, const std::string& root);
// The same for the loaded boot library and the system drive's root.
std::string UnwrittenBootFile();

// XP: boot.ini at `root` makes root + "grldr" its default and boot.in_ (the copy the boot
// chain puts back) is there.
bool XpBootEntryInPlace(const std::string& root);
// XP: boot.ini as it was, from boot.in_, with its attributes.
void UndoXpBootEntry(const std::string& root);

// On Vista to 8 the library's report covers the entry (every bcdedit call and the boot
// sequence); on XP the boot.ini check above.
bool BootEntryInPlace(BootExport which);
void UndoBootEntry(BootExport which);
