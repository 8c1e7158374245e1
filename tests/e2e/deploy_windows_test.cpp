// The reboot prompt and the system backup and restore windows in the real program under
// Wine: what each writes at C:\ and which boot entry it makes. Under Wine C: is Ghost disk 1
// partition 1 and the data drive D: is 1:2; restarts are recorded, not made.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "deploy_e2e_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace {

using deploy_e2e::DeployE2E;
using testing_paths::FileExists;
using testing_paths::ReadFileBytes;

const char kPrompt[] = "系统即将重新启动";
const char kNotice[] =
    "一键重装系统已部署完成，系统重启后马上进入自动重装界\r\n\r\n面。点击 “取消” 按钮将会撤销本次重装任务。";
const char kReinstallLine[] = "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\Win7x64.gho:1,dst=1:1 -fx -sure -rb";
const char kBackupLine[] = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\marvosk\\qrx.gho -sure -fro -rb -z";
const e2e::EnvList kOpenPrompt = {{"TOLVRIK_TEST_OPEN", "reboot:Win7x64"}};

std::string Root(const char* file) { return bootlib_test::SystemRoot() + file; }

void ExpectBootFilesAtRoot() {
  for (const char* f : {"rdos.ima", "grldr", "menu.lst", "grldr.mbr"}) {
    EXPECT_TRUE(FileExists(Root(f))) << f;
    EXPECT_EQ(ReadFileBytes(Root(f)), ReadFileBytes(bootlib_test::PayloadFile(f))) << f;
  }
}

// What a refused deployment leaves: no file at C:\, no boot entry, no restart.
void ExpectNothingArmed(const std::string& bcdeditRecord, const std::string& trace) {
  for (const char* f : deploy_e2e::kRootFiles) EXPECT_FALSE(FileExists(Root(f))) << f;
  EXPECT_FALSE(FileExists(bcdeditRecord)) << "no boot entry";
  EXPECT_EQ(trace.find("ExitWindowsEx"), std::string::npos) << trace;
}

// The prefix's reported Windows version, set for one test and put back afterwards.
class WineVersion {
 public:
  explicit WineVersion(const char* version) {
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
    char old[64] = {};
    DWORD size = sizeof old - 1, type = 0;
    had_ = RegQueryValueExA(key_, "Version", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS;
    old_ = old;
    RegSetValueExA(key_, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), lstrlenA(version) + 1);
  }
  ~WineVersion() {
    if (had_) {
      RegSetValueExA(key_, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()), old_.size() + 1);
    } else {
      RegDeleteValueA(key_, "Version");
    }
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  bool had_ = false;
  std::string old_;
};

// --- 系统即将重新启动 ---

TEST_F(DeployE2E, RebootPromptCountsDownAndRebootNowDeploysTheReinstallWithBcdEntry) {
  StartProgram(kOpenPrompt);
  HWND prompt = app.WaitForWindow(kPrompt);
  ASSERT_NE(prompt, nullptr);
  SIZE size = WindowSize(prompt);
  EXPECT_EQ(size.cx, 371);
  EXPECT_EQ(size.cy, 159);
  LONG style = GetWindowLongA(prompt, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(e2e::ControlText(prompt, "标签1"), kNotice);
  EXPECT_EQ(e2e::ControlText(prompt, "按钮2"), "取消");
  EXPECT_EQ(MainPage(), 5);
  // One tick a second from 30 down. Under emulation the first seconds may be gone before the
  // caption is read: from whichever second it shows, the next two follow.
  const std::string caption = e2e::ControlText(prompt, "按钮1");
  const std::string prefix = "立即重装";
  int next = 30;
  if (caption != prefix) next = std::atoi(caption.c_str() + prefix.size()) - 1;
  ASSERT_GE(next, 2) << caption;
  ASSERT_LE(next, 29 + (caption == prefix)) << caption;
  for (int second : {next, next - 1}) {
    const std::string want = prefix + std::to_string(second) + "S";
    EXPECT_TRUE(app.WaitForText(prompt, "按钮1", want, 5000)) << want << " / " << e2e::ControlText(prompt, "按钮1");
  }
  Screenshot("reboot_prompt");

  WaitForCarriedFiles();
  e2e::Click(e2e::FindControl(prompt, "按钮1"));
  ASSERT_TRUE(WaitForTraceLine("Run shutdown -r -s")) << Trace();
  EXPECT_EQ(CommandFile(), kReinstallLine);
  ExpectBootFilesAtRoot();
  EXPECT_EQ(bootlib_test::ReadLines(BcdeditRecord(scratch)), bootlib_test::ExpectedBcdeditArguments());
  EXPECT_FALSE(FileExists(Root("boot.ini")));
  EXPECT_EQ(TraceCount("Deploy reinstall"), 1) << Trace();
  EXPECT_EQ(TraceCount("ExitWindowsEx EWX_REBOOT"), 1) << Trace();
  EXPECT_EQ(TraceCount("Run shutdown -r -s"), 1) << Trace();
}

const char kBootIni[] =
    "[boot loader]\r\n"
    "timeout=30\r\n"
    "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /fastdetect\r\n";

TEST_F(DeployE2E, RebootPromptOnWindowsXpEditsBootIniInstead) {
  WineVersion xp("winxp");
  ASSERT_TRUE(testing_paths::WriteFileBytes(Root("boot.ini"), kBootIni));
  StartProgram(kOpenPrompt);
  HWND prompt = app.WaitForWindow(kPrompt);
  ASSERT_NE(prompt, nullptr);
  WaitForCarriedFiles();
  e2e::Click(e2e::FindControl(prompt, "按钮1"));
  ASSERT_TRUE(WaitForTraceLine("Run shutdown -r -s")) << Trace();
  EXPECT_EQ(CommandFile(), kReinstallLine);
  ExpectBootFilesAtRoot();
  EXPECT_EQ(ReadFileBytes(Root("boot.in_")), kBootIni);
  std::string ini = ReadFileBytes(Root("boot.ini"));
  std::string grldr = Root("grldr");
  EXPECT_NE(ini.find("default=" + grldr + "\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("timeout=5\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find(grldr + "=\"Tolvrik一键重装系统\"\r\n"), std::string::npos) << ini;
  EXPECT_FALSE(FileExists(BcdeditRecord(scratch))) << "no boot-configuration entry on XP";
}

TEST_F(DeployE2E, RebootPromptCancelClosesShowsPageOneAndWritesNothing) {
  StartProgram(kOpenPrompt);
  HWND prompt = app.WaitForWindow(kPrompt);
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(e2e::WaitUntil([&] { return MainPage() == 5; }, 5000));
  e2e::Click(e2e::FindControl(prompt, "按钮2"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(prompt); }, 10000));
  EXPECT_TRUE(e2e::WaitUntil([&] { return MainPage() == 1; }, 5000)) << MainPage();
  Sleep(1500);  // a tick that would still come
  EXPECT_EQ(Trace().find("Deploy"), std::string::npos) << Trace();
  EXPECT_FALSE(FileExists(Root("ghostwj.bat")));
  EXPECT_FALSE(FileExists(Root("grldr")));
}

// Without boot.ini on the XP road no entry can be made: the restart would only bring
// Windows back with the command file left behind.
TEST_F(DeployE2E, RebootPromptOnWindowsXpWithoutBootIniRefusesAndArmsNothing) {
  WineVersion xp("winxp");
  DeleteFileA(Root("boot.ini").c_str());
  StartProgram(kOpenPrompt);
  HWND prompt = app.WaitForWindow(kPrompt);
  ASSERT_NE(prompt, nullptr);
  WaitForCarriedFiles();
  e2e::Click(e2e::FindControl(prompt, "按钮1"));
  AnswerMessageBox(
      "无法在 boot.ini 中添加启动项（找不到 boot.ini，或无法备份、修改它），本次操作已取消：已撤销所做的改动，"
      "不会重新启动计算机。");
  EXPECT_FALSE(FileExists(Root("ghostwj.bat")));
  EXPECT_FALSE(FileExists(Root("boot.ini")));
  EXPECT_FALSE(FileExists(Root("boot.in_")));
  EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos) << Trace();
  EXPECT_EQ(Trace().find("Run shutdown"), std::string::npos) << Trace();
}

TEST_F(DeployE2E, RebootPromptCloseButtonAndEscCloseWithoutDeployingOnPageFive) {
  struct Case {
    const char* name;
    void (*close)(HWND prompt);
  } cases[] = {
      {"close button", [](HWND p) { PostMessageA(p, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Esc", [](HWND p) { e2e::PressKey(e2e::FindControl(p, "按钮1"), VK_ESCAPE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartProgram(kOpenPrompt);
    HWND prompt = app.WaitForWindow(kPrompt);
    ASSERT_NE(prompt, nullptr);
    c.close(prompt);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(prompt); }, 10000));
    Sleep(1500);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(MainPage(), 5);
    EXPECT_EQ(Trace().find("Deploy"), std::string::npos) << Trace();
    EXPECT_FALSE(FileExists(Root("ghostwj.bat")));
    app.Kill();
  }
}

// --- 系统备份 ---

TEST_F(DeployE2E, SystemBackupWindowNamesDriveCAndConfirmWritesTheBackupLine) {
  StartProgram();
  HWND backup = OpenFromTile("图片按钮EX11", "系统备份");
  ASSERT_NE(backup, nullptr);
  SIZE size = WindowSize(backup);
  EXPECT_EQ(size.cx, 380);
  EXPECT_EQ(size.cy, 177);
  EXPECT_EQ(e2e::ControlText(backup, "标签1"), "即将把C盘（1:1）系统备份到D:\\marvosk\\qrx.gho");
  EXPECT_EQ(e2e::ControlText(backup, "标签2"), "【确定】 重启自动备份       【取消】 撤销本次操作");
  Screenshot("system_backup");

  // No wait for the start-up writes here: the deployment itself waits for them.
  e2e::Click(e2e::FindControl(backup, "按钮1"));
  ASSERT_TRUE(WaitForTraceLine("ExitWindowsEx EWX_REBOOT")) << Trace();
  EXPECT_EQ(CommandFile(), kBackupLine);
  ExpectBootFilesAtRoot();
  EXPECT_EQ(bootlib_test::ReadLines(BcdeditRecord(scratch)), bootlib_test::ExpectedBcdeditArguments());
  EXPECT_EQ(TraceCount("Run shutdown -r -s"), 0);
  EXPECT_TRUE(IsWindow(backup)) << "the window stays open";
  EXPECT_LT(Trace().find("CarriedComponentsWritten 13"), Trace().find("Deploy backup")) << Trace();

  // A second confirm deploys nothing and says that the machine must be restarted first.
  e2e::Click(e2e::FindControl(backup, "按钮1"));
  AnswerMessageBox("已有一项系统操作部署完成");
  EXPECT_EQ(TraceCount("Deploy backup"), 1) << Trace();
  EXPECT_EQ(TraceCount("ExitWindowsEx EWX_REBOOT"), 1) << Trace();

  e2e::Click(e2e::FindControl(backup, "按钮2"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(backup); }, 10000));
}

// The data folder that start-up made, moved aside while a test stands in for a machine where
// it was never made; put back afterwards.
class DataFolderAside {
 public:
  DataFolderAside() : kept_("D:\\marvosk.kept-" + std::to_string(GetCurrentProcessId())) {
    vacated_ = GetFileAttributesA(kFolder) == INVALID_FILE_ATTRIBUTES;
    moved_ = !vacated_ && MoveFileA(kFolder, kept_.c_str());
    vacated_ = vacated_ || moved_;
  }
  ~DataFolderAside() {
    if (!vacated_) return;  // still start-up's own
    testing_paths::RemoveTree(kFolder);
    if (moved_) MoveFileA(kept_.c_str(), kFolder);
  }
  DataFolderAside(const DataFolderAside&) = delete;
  DataFolderAside& operator=(const DataFolderAside&) = delete;
  static constexpr const char* kFolder = "D:\\marvosk";

 private:
  std::string kept_;
  bool vacated_ = false, moved_ = false;
};

// Ghost does not create the folder it saves the backup into.
TEST_F(DeployE2E, SystemBackupMakesItsFolderAndIsRefusedWhenItCannot) {
  StartProgram();
  HWND backup = OpenFromTile("图片按钮EX11", "系统备份");
  ASSERT_NE(backup, nullptr);
  ASSERT_EQ(e2e::ControlText(backup, "标签1"), "即将把C盘（1:1）系统备份到D:\\marvosk\\qrx.gho");
  DataFolderAside aside;
  ASSERT_EQ(GetFileAttributesA(DataFolderAside::kFolder), INVALID_FILE_ATTRIBUTES);
  // A file in the folder's place: no folder can be made there.
  ASSERT_TRUE(testing_paths::WriteFileBytes(DataFolderAside::kFolder, "not a folder"));
  WaitForCarriedFiles();
  e2e::Click(e2e::FindControl(backup, "按钮1"));
  AnswerMessageBox(
      "无法创建保存备份的文件夹“D:\\marvosk”（磁盘可能写保护、已满，或同名的文件已存在），而重启后的 Ghost "
      "不会自己创建文件夹，本次操作已取消，未做任何改动。");
  ExpectNothingArmed(BcdeditRecord(scratch), Trace());

  // With the name free, the same window makes the folder before it arms the backup.
  ASSERT_TRUE(DeleteFileA(DataFolderAside::kFolder));
  e2e::Click(e2e::FindControl(backup, "按钮1"));
  ASSERT_TRUE(WaitForTraceLine("ExitWindowsEx EWX_REBOOT")) << Trace();
  const DWORD attr = GetFileAttributesA(DataFolderAside::kFolder);
  EXPECT_TRUE(attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) << attr;
  EXPECT_EQ(CommandFile(), kBackupLine);
  ExpectBootFilesAtRoot();
}

// A command file the program could not replace (another program reads it, sharing only its
// deletion) is not left for a boot entry already in the menu to run.
TEST_F(DeployE2E, SystemBackupWhoseCommandFileCannotBeWrittenLeavesNoneBehind) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(
      Root("ghostwj.bat"), "ghost.exe -clone,mode=pload,src=1:2\\img\\old.gho:1,dst=1:1 -fx -sure -rb"));
  HANDLE reader = CreateFileA(Root("ghostwj.bat").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  StartProgram();
  HWND backup = OpenFromTile("图片按钮EX11", "系统备份");
  ASSERT_NE(backup, nullptr);
  e2e::Click(e2e::FindControl(backup, "按钮1"));
  AnswerMessageBox(
      "无法写入命令文件“C:\\ghostwj.bat”（它可能是只读、隐藏或系统文件，或正被其他程序占用），本次操作已取消：没有添加启动项，"
      "也不会重新启动计算机。");
  CloseHandle(reader);
  EXPECT_FALSE(FileExists(Root("ghostwj.bat"))) << ReadFileBytes(Root("ghostwj.bat"));
  EXPECT_FALSE(FileExists(Root("boot.ini")));
  EXPECT_FALSE(FileExists(BcdeditRecord(scratch))) << "no boot entry";
  EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos) << Trace();
}

// --- 还原系统 ---

class RestoreE2E : public DeployE2E {
 protected:
  void SetUp() override {
    DeployE2E::SetUp();
    CreateDirectoryA("D:\\marvosk", nullptr);
    DeleteFileA(kImage);
  }
  void TearDown() override {
    DeployE2E::TearDown();
    DeleteFileA(kImage);
  }
  static constexpr const char* kImage = "D:\\marvosk\\qrx.gho";
};

TEST_F(RestoreE2E, WithoutBackupRedNoticeThenChosenFileRestoresIt) {
  CreateDirectoryA("D:\\img", nullptr);
  ASSERT_TRUE(testing_paths::WriteFileBytes("D:\\img\\sys.gho", "image"));
  StartProgram({{"TOLVRIK_OPEN_FILE", "D:\\img\\sys.gho"}});
  HWND restore = OpenFromTile("图片按钮EX12", "还原系统");
  ASSERT_NE(restore, nullptr);
  SIZE size = WindowSize(restore);
  EXPECT_EQ(size.cx, 400);
  EXPECT_EQ(size.cy, 191);
  EXPECT_EQ(e2e::ControlText(restore, "编辑框1"), "未发现备份系统，请备份系统后使用！");
  EXPECT_EQ(TextColor(restore, "编辑框1"), 255u);
  EXPECT_FALSE(Enabled(restore, "按钮2"));
  Screenshot("system_restore_no_backup");

  e2e::Click(e2e::FindControl(restore, "按钮1"));
  EXPECT_TRUE(app.WaitForText(restore, "编辑框1", "D:\\img\\sys.gho"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return Enabled(restore, "按钮2"); }, 5000));
  EXPECT_EQ(TextColor(restore, "编辑框1"), 255u) << "the red stays";
  EXPECT_EQ(TraceCount("OpenFileDialog D:\\marvosk (GHO文件)*.gho|*.gho"), 1) << Trace();

  WaitForCarriedFiles();
  e2e::Click(e2e::FindControl(restore, "按钮2"));
  ASSERT_TRUE(WaitForTraceLine("ExitWindowsEx EWX_REBOOT")) << Trace();
  EXPECT_EQ(CommandFile(), "ghost.exe -clone,mode=pload,src=1:2\\img\\sys.gho:1,dst=1:1 -fx -sure -rb");
  ExpectBootFilesAtRoot();
  EXPECT_EQ(TraceCount("Deploy restore"), 1) << Trace();
  DeleteFileA("D:\\img\\sys.gho");
  RemoveDirectoryA("D:\\img");
}

// A folder of D: that is a Linux link to a folder of C: (Wine shows it as a reparse point),
// made and removed from the Linux side: Wine 8 makes neither junctions nor symbolic links.
class LinkedFolder {
 public:
  LinkedFolder(const std::string& link, const std::string& target) : link_(link) {
    const std::string command = "ln -sfn $WINEPREFIX/dosdevices/" + Unix(target) + " $WINEPREFIX/dosdevices/" + Unix(link);
    made_ = e2e::RunUnix(command) == 0;
  }
  ~LinkedFolder() { e2e::RunUnix("rm -f $WINEPREFIX/dosdevices/" + Unix(link_)); }
  LinkedFolder(const LinkedFolder&) = delete;
  LinkedFolder& operator=(const LinkedFolder&) = delete;
  bool made() const { return made_; }

 private:
  // "D:\a\b" -> "d:/a/b", as the prefix's dosdevices folder names it.
  static std::string Unix(const std::string& win) {
    std::string out(1, static_cast<char>(win[0] | 0x20));
    for (size_t i = 1; i < win.size(); ++i) out += win[i] == '\\' ? '/' : win[i];
    return out;
  }
  std::string link_;
  bool made_ = false;
};

// Paths that the Ghost run after the restart could not use: each ends in a message, with
// nothing written at C:\ and no restart. A form that names the same file for both is then
// made whole and armed.
TEST_F(RestoreE2E, PathsGhostCannotUseAfterTheRestartAreRefusedWithNothingWritten) {
  const std::string longPath =
      "D:\\marvosk\\Backups_of_the_system_partition_2024\\Windows7_Ultimate_x64_clean_install_with_drivers.gho";
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {"D:\\marvosk\\億\\x.gho",
       "系统镜像的路径“D:\\marvosk\\億\\x.gho”中的“億”字在重启后会被 DOS 拆开（DOS 不认识汉字，会把它的后一半当作 \\ "
       "或 |），Ghost 无法使用，本次操作已取消，未做任何改动。请改用不含这个字的路径。"},
      {longPath,
       "系统镜像的路径太长：重启后要执行的 Ghost 命令有 157 个字节，而 DOS 最多只能执行 127 个字节，Ghost 将无法运行。"
       "本次操作已取消，未做任何改动。请把镜像放到路径较短的文件夹中再还原。"},
      {"D:\\marvosk\\gone\\missing.gho",
       "找不到系统镜像“D:\\marvosk\\gone\\missing.gho”（文件不存在或是空文件），本次操作已取消，未做任何改动。"
       "请点“浏览”选择镜像文件。"},
      {"D:x.gho",
       "系统镜像的路径“D:x.gho”不是“盘符:\\文件夹\\文件名”这样从盘符开始的完整路径，重启后 Ghost 无法按它找到镜像，"
       "本次操作已取消，未做任何改动。请点“浏览”选择镜像文件。"},
      {"D:\\img\\x.gho.",
       "系统镜像的路径“D:\\img\\x.gho.”中有以“.”结尾的名称：Windows 打开文件时会去掉名称末尾的“.”，重启后的 Ghost "
       "却不会，按它找不到镜像，本次操作已取消，未做任何改动。请去掉名称末尾的“.”，或点“浏览”选择镜像文件。"},
      {"D:\\img\\x.gho ",
       "系统镜像的路径“D:\\img\\x.gho ”含有空格或 , = | & < > ^ % \" 等字符，重启后 Ghost 无法使用，本次操作已取消，"
       "未做任何改动。请改用不含这些字符的路径。"},
      // The image is really on C:, the partition being restored.
      {"D:\\marvosk\\lnk\\y.gho",
       "系统镜像的路径“D:\\marvosk\\lnk\\y.gho”经过链接或挂载点（D:\\marvosk\\lnk），镜像实际并不在分区 D: 的这个位置，"
       "重启后 Ghost 按这个路径找不到它，本次操作已取消，未做任何改动。请选择镜像实际所在的位置。"},
  };
  // All but the missing one exist, so that only what Ghost would read refuses them.
  CreateDirectoryA("D:\\marvosk\\億", nullptr);
  ASSERT_TRUE(testing_paths::WriteFileBytes("D:\\marvosk\\億\\x.gho", "image"));
  CreateDirectoryA("D:\\marvosk\\Backups_of_the_system_partition_2024", nullptr);
  ASSERT_TRUE(testing_paths::WriteFileBytes(longPath, "image"));
  ASSERT_TRUE(testing_paths::WriteFileBytes(kImage, "image"));
  CreateDirectoryA("D:\\img", nullptr);
  ASSERT_TRUE(testing_paths::WriteFileBytes("D:\\img\\x.gho", "image"));
  CreateDirectoryA("C:\\tolvrik_e2e_linked", nullptr);
  ASSERT_TRUE(testing_paths::WriteFileBytes("C:\\tolvrik_e2e_linked\\y.gho", "image"));
  LinkedFolder link("D:\\marvosk\\lnk", "C:\\tolvrik_e2e_linked");
  ASSERT_TRUE(link.made());
  ASSERT_TRUE(FileExists("D:\\marvosk\\lnk\\y.gho")) << "Windows finds the image through the link";
  StartProgram({{"TOLVRIK_OPEN_FILE", "-"}});
  HWND restore = OpenFromTile("图片按钮EX12", "还原系统");
  ASSERT_NE(restore, nullptr);
  WaitForCarriedFiles();
  const auto restoreFrom = [&](const std::string& path) {
    SendMessageA(e2e::FindControl(restore, "编辑框1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    e2e::Click(e2e::FindControl(restore, "按钮2"));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    restoreFrom(c.path);
    AnswerMessageBox(c.message);
  }
  ExpectNothingArmed(BcdeditRecord(scratch), Trace());

  restoreFrom("D:/img/x.gho");
  ASSERT_TRUE(WaitForTraceLine("ExitWindowsEx EWX_REBOOT")) << Trace();
  EXPECT_EQ(CommandFile(), "ghost.exe -clone,mode=pload,src=1:2\\img\\x.gho:1,dst=1:1 -fx -sure -rb");

  DeleteFileA("D:\\marvosk\\億\\x.gho");
  RemoveDirectoryA("D:\\marvosk\\億");
  DeleteFileA(longPath.c_str());
  RemoveDirectoryA("D:\\marvosk\\Backups_of_the_system_partition_2024");
  DeleteFileA("D:\\img\\x.gho");
  RemoveDirectoryA("D:\\img");
  DeleteFileA("C:\\tolvrik_e2e_linked\\y.gho");
  RemoveDirectoryA("C:\\tolvrik_e2e_linked");
}

// Another volume mounted on a folder of D: (a small Linux file system, where this session may
// mount one). Wine shows the folder as a reparse point, and names it as the image's volume path.
TEST_F(RestoreE2E, APathThroughAMountedVolumeIsRefused) {
  const std::string mount = "$WINEPREFIX/dosdevices/d:/marvosk/mnt";
  CreateDirectoryA("D:\\marvosk\\mnt", nullptr);
  if (e2e::RunUnix("mount -t tmpfs -o size=1m tolvrik-e2e " + mount) != 0) {
    RemoveDirectoryA("D:\\marvosk\\mnt");
    GTEST_SKIP() << "this session may not mount a file system";
  }
  struct Unmount {
    std::string at;
    ~Unmount() {
      e2e::RunUnix("umount " + at);
      RemoveDirectoryA("D:\\marvosk\\mnt");
    }
  } unmount{mount};
  ASSERT_TRUE(testing_paths::WriteFileBytes("D:\\marvosk\\mnt\\z.gho", "image"));
  ASSERT_TRUE(testing_paths::WriteFileBytes(kImage, "image"));  // "立即还原" starts enabled
  StartProgram({{"TOLVRIK_OPEN_FILE", "-"}});
  HWND restore = OpenFromTile("图片按钮EX12", "还原系统");
  ASSERT_NE(restore, nullptr);
  WaitForCarriedFiles();
  SendMessageA(e2e::FindControl(restore, "编辑框1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("D:\\marvosk\\mnt\\z.gho"));
  e2e::Click(e2e::FindControl(restore, "按钮2"));
  AnswerMessageBox(
      "系统镜像的路径“D:\\marvosk\\mnt\\z.gho”经过链接或挂载点（D:\\marvosk\\mnt），镜像实际并不在分区 D: 的这个位置，"
      "重启后 Ghost 按这个路径找不到它，本次操作已取消，未做任何改动。请选择镜像实际所在的位置。");
  ExpectNothingArmed(BcdeditRecord(scratch), Trace());
}

TEST_F(RestoreE2E, BackupPresentFillsTheBoxAndACancelledBrowseDisablesRestore) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(kImage, "image"));
  StartProgram({{"TOLVRIK_OPEN_FILE", "-"}});
  HWND restore = OpenFromTile("图片按钮EX12", "还原系统");
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(e2e::ControlText(restore, "编辑框1"), kImage);
  EXPECT_TRUE(Enabled(restore, "按钮2"));
  EXPECT_EQ(e2e::ControlText(restore, "标签1"), "系统镜像所在的路径");
  EXPECT_EQ(e2e::ControlText(restore, "标签2"), "*如无特殊要求，默认即可。路径中请不要有空格或者中文。");
  Screenshot("system_restore");

  e2e::Click(e2e::FindControl(restore, "按钮1"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Enabled(restore, "按钮2"); }, 5000));
  EXPECT_EQ(e2e::ControlText(restore, "编辑框1"), kImage);
  // Esc closes it without deploying.
  e2e::PressKey(restore, VK_ESCAPE);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(restore); }, 10000));
  EXPECT_EQ(Trace().find("Deploy"), std::string::npos) << Trace();
}

// "取消" is stopped only by the prompt's own deployment: one armed earlier by another window
// leaves the prompt free to close.
TEST_F(RestoreE2E, RebootPromptCancelAfterAnArmedRestoreClosesThePrompt) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(kImage, "image"));
  StartProgram({{"TOLVRIK_TEST_OPEN", "reboot-later:Win7x64"}});
  HWND restore = OpenFromTile("图片按钮EX12", "还原系统");
  ASSERT_NE(restore, nullptr);
  WaitForCarriedFiles();
  e2e::Click(e2e::FindControl(restore, "按钮2"));
  ASSERT_TRUE(WaitForTraceLine("ExitWindowsEx EWX_REBOOT")) << Trace();
  e2e::PressKey(restore, VK_ESCAPE);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(restore); }, 10000));

  PostMessageA(main, RegisterWindowMessageA("TolvrikTestOpen"), 0, 0);
  HWND prompt = app.WaitForWindow(kPrompt);
  ASSERT_NE(prompt, nullptr);
  e2e::Click(e2e::FindControl(prompt, "按钮2"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(prompt); }, 10000));
  EXPECT_TRUE(e2e::WaitUntil([&] { return MainPage() == 1; }, 5000)) << MainPage();
  EXPECT_EQ(Trace().find("Deploy reinstall"), std::string::npos) << Trace();
}

}  // namespace
