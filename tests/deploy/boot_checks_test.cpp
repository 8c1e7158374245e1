// The program's own checks after the boot library's steps, on real files: the four boot
// files against the bytes qrx.dll carries, and boot.ini's entry on the XP road.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "deploy/boot_checks.h"
#include "support/test_paths.h"

namespace {

using testing_paths::ReadFileBytes;
using testing_paths::WriteFileBytes;

// The bytes a resource of `module` holds.
std::string Resource(HMODULE module, int id) {
  // The resource is looked up by number as RCDATA; if it is missing, the result is an empty
  // string, which SetUp rejects before writing anything.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_RCDATA);
  if (!found) return std::string();
  // The bytes are copied into the string right away, while the module is still loaded.
  // SizeofResource gives the exact length, so zero bytes inside the data are kept.
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return std::string(bytes, SizeofResource(module, found));
}

// Each test gets the four boot files freshly written from the library's own resources into a
// scratch folder; the module stays mapped until TearDown, so FirstUnwrittenBootFile can compare
// the files against the same resources.
class BootFilesCheck : public testing::Test {
 protected:
  void SetUp() override {
    // As data only: loading it for real would make its folder the process's current one.
    library = LoadLibraryExA((testing_paths::BinDir() + "\\qrx.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    root = testing_paths::ScratchDir("boot_checks_files") + "\\";
    // Resource numbers 101-104: rdos.ima, grldr, menu.lst, grldr.mbr.
    for (int id = 101; id <= 104; ++id) {
      std::string bytes = Resource(library, id);
      ASSERT_FALSE(bytes.empty()) << id;
      // The name index is id - 101, so resource 101 becomes rdos.ima and 104 becomes grldr.mbr,
      // matching the order of kNames.
      ASSERT_TRUE(WriteFileBytes(root + kNames[id - 101], bytes));
    }
  }
  void TearDown() override { FreeLibrary(library); }

  // The order matters: when nothing can be compared, the first name here is the one the check is
  // expected to report.
  static constexpr const char* kNames[] = {"rdos.ima", "grldr", "menu.lst", "grldr.mbr"};
  HMODULE library = nullptr;
  std::string root;
};

TEST_F(BootFilesCheck, FindsTheFirstFileThatIsNotTheLibrarysBytes) {
  // An empty result means every file on disk matched its resource byte for byte.
  EXPECT_EQ(FirstUnwrittenBootFile(library, root), "") << "all four as written";
  EXPECT_EQ(ReadFileBytes(root + "rdos.ima").size(), 2949120u);

  struct Case {
    const char* name;
    const char* file;
    void (*spoil)(const std::string& path);
  } cases[] = {
      {"cut short by one byte", "rdos.ima",
       [](const std::string& p) { WriteFileBytes(p, ReadFileBytes(p).substr(0, 2949119)); }},
      {"another loader's bytes, same size", "grldr",
       [](const std::string& p) {
         std::string b = ReadFileBytes(p);
         // XOR with 0x55 changes one middle byte but keeps the size, so only a content comparison
         // can catch this case.
         b[b.size() / 2] ^= 0x55;
         WriteFileBytes(p, b);
       }},
      {"missing", "menu.lst", [](const std::string& p) { DeleteFileA(p.c_str()); }},
      {"one byte too many", "grldr.mbr", [](const std::string& p) { WriteFileBytes(p, ReadFileBytes(p) + "x"); }},
  };
  // Each case spoils one file, expects exactly that path back, and then restores the good bytes.
  // Without the restore, an earlier spoiled file would be reported in every later case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = root + c.file;
    const std::string good = ReadFileBytes(path);
    c.spoil(path);
    EXPECT_EQ(FirstUnwrittenBootFile(library, root), path);
    ASSERT_TRUE(WriteFileBytes(path, good));
  }
  // With a null module no resource can be read, so not even the first file can be shown to match.
  EXPECT_EQ(FirstUnwrittenBootFile(nullptr, root), root + "rdos.ima") << "no library, nothing proven";
}

TEST(XpBootEntryCheck, DefaultMustBeGrldrWithTheBackupBesideIt) {
  const std::string root = testing_paths::ScratchDir("boot_checks_xp") + "\\";
  const std::string original = "[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n";
  // A default entry pointing at grldr under the root is what makes this text the edited form.
  const std::string edited = "[boot loader]\r\ntimeout=5\r\ndefault=" + root + "grldr\r\n";
  struct Case {
    const char* name;
    const std::string* ini;  // null: no boot.ini
    bool backup;
    bool inPlace;
  } cases[] = {
      {"edited, backup kept", &edited, true, true},
      {"edited, no backup", &edited, false, false},
      {"not edited", &original, true, false},
      {"no boot.ini", nullptr, true, false},
  };
  // Both files are deleted first so that a boot.ini or backup left by the previous case cannot
  // change this case's answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileA((root + "boot.ini").c_str());
    DeleteFileA((root + "boot.in_").c_str());
    if (c.ini) WriteFileBytes(root + "boot.ini", *c.ini);
    if (c.backup) WriteFileBytes(root + "boot.in_", original);
    // Across the four cases, the check is expected to say true only when the edited boot.ini and
    // its boot.in_ backup are both present.
    EXPECT_EQ(XpBootEntryInPlace(root), c.inPlace);
  }

  // Undone: boot.ini as the backup holds it, read-only, hidden and system again.
  WriteFileBytes(root + "boot.ini", edited);
  WriteFileBytes(root + "boot.in_", original);
  // The undo is expected to put the backup's text back into boot.ini and set its attributes.
  // Afterwards the check reports the entry gone because the text is no longer the edited one.
  UndoXpBootEntry(root);
  EXPECT_EQ(ReadFileBytes(root + "boot.ini"), original);
  EXPECT_NE(GetFileAttributesA((root + "boot.ini").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_FALSE(XpBootEntryInPlace(root));
  // The read-only flag is cleared so that the next run's DeleteFileA and WriteFileBytes on this
  // scratch file are not refused.
  SetFileAttributesA((root + "boot.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
