/*
 * Loads a fake library through LazyLibrary and checks two things. First, each boot export is found
 * by name, called, and recorded by the fake in call order. Second, a missing library or a missing
 * export gives a null function with the missing name in the error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "deploy/boot_library.h"
#include "support/test_paths.h"

namespace {

std::string FakeLibraryPath() { return testing_paths::BinDir() + "\\fake_qrx.dll"; }

using Export = int(__cdecl*)();

TEST(BootLibrary, ExportsAreFoundByTheirGbkNamesAndCalled) {
  LazyLibrary library(FakeLibraryPath());
  std::string error;
  for (BootExport which : {BootExport::WriteBootFiles, BootExport::WriteWin7BootMenu, BootExport::WriteXpBootMenu}) {
    FARPROC fn = library.Find(BootExportName(which), &error);
    ASSERT_NE(fn, nullptr) << error;
    // Each export is called with no arguments through a cdecl int pointer, and a nonzero return
    // counts as success.
    EXPECT_NE(reinterpret_cast<Export>(reinterpret_cast<void*>(fn))(), 0);
  }
  // If GetModuleHandleA still finds the module here, Find loaded it and left it loaded after
  // returning.
  HMODULE same = GetModuleHandleA(FakeLibraryPath().c_str());
  ASSERT_NE(same, nullptr) << "the library stays loaded";
  auto calls = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(GetProcAddress(same, "FakeQrxCalls")));
  ASSERT_NE(calls, nullptr);
  // The fake appends a tag for each call, so this one string shows that all three exports ran
  // once, in loop order.
  EXPECT_STREQ(calls(), "boot-files;win7-menu;xp-menu;");
}

TEST(BootLibrary, MissingLibraryOrExportIsNamedInTheError) {
  std::string error;
  LazyLibrary missing(testing_paths::BinDir() + "\\no_such_qrx.dll");
  EXPECT_EQ(missing.Find(BootExportName(BootExport::WriteBootFiles), &error), nullptr);
  EXPECT_NE(error.find("no_such_qrx.dll"), std::string::npos) << error;

  LazyLibrary fake(FakeLibraryPath());
  // This name is not exported by the fake, so the lookup fails even though the library itself
  // loads.
  EXPECT_EQ(fake.Find("写启动菜单Win8", &error), nullptr);
  EXPECT_NE(error.find("写启动菜单Win8"), std::string::npos) << error;
}

}  // namespace
