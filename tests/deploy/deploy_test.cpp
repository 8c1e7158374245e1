#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "deploy/boot_payload_kind.h"
#include "deploy/deploy.h"
#include "deploy/ghost_commands.h"
#include "deploy/restart.h"
#include "fake_machine.h"
#include "support/test_paths.h"

namespace {

const char kReinstallLine[] = "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\Win7x64.gho:1,dst=1:1 -fx -sure -rb";
const char kBackupLine[] = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\marvosk\\qrx.gho -sure -fro -rb -z";
const char kRestoreLine[] = "ghost.exe -clone,mode=pload,src=2:1\\img\\sys.gho:1,dst=1:1 -fx -sure -rb";
const char kRestarts[] = "ExitWindowsEx EWX_REBOOT|EWX_FORCE\r\nExitWindowsEx EWX_REBOOT\r\n";

using DeployTest = DeployFixture;

TEST_F(DeployTest, EachDeploymentWritesItsLineAloneAndRequestsBothRestarts) {
  struct Case { const char* name; bool (*deploy)(); const char* line; } cases[] = {
      {"reinstall", [] { return DeployReinstall(); }, kReinstallLine},
      {"backup", [] { return DeploySystemBackup(); }, kBackupLine},
      {"restore", [] { return DeploySystemRestore("E:\\img\\sys.gho"); }, kRestoreLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    testing_paths::WriteFileBytes(tracePath, "");
    EXPECT_TRUE(c.deploy());
    EXPECT_EQ(CommandFile(), c.line);
    EXPECT_EQ(Trace(), std::string("Deploy ") + c.name + "\r\n" + kRestarts);
    EXPECT_TRUE(machine.messages.empty()) << (machine.messages.empty() ? "" : machine.messages[0]);
  }
}

TEST_F(DeployTest, NumbersAreQueriedOnceBeforeAnythingIsWrittenAndTheLineUsesThem) {
  std::string sys = machine.systemRoot.substr(0, 3);
  struct Case { const char* name; bool (*deploy)(); std::vector<std::string> queries; const char* line; } cases[] = {
      {"reinstall", [] { return DeployReinstall(); }, {"disk D:\\", "part D:\\", "disk " + sys, "part " + sys},
       kReinstallLine},
      {"backup", [] { return DeploySystemBackup(); }, {"disk " + sys, "part " + sys, "disk D:\\", "part D:\\"},
       kBackupLine},
      {"restore", [] { return DeploySystemRestore("E:\\img\\sys.gho"); },
       {"disk E:\\", "part E:\\", "disk " + sys, "part " + sys}, kRestoreLine},
  };
  // Every volume vanishes once the library has begun: the line keeps the checked numbers.
  machine.duringBootFiles = [] { FakeMachine::current->drives.clear(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    machine.drives = {{'D', {1, 2}}, {'E', {2, 1}}, {systemLetter, {1, 1}}};
    machine.events.clear();
    ASSERT_TRUE(c.deploy());
    std::vector<std::string> expected = c.queries;
    for (const char* e : {"lib 写出配置文件", "version", "lib 写WIN7启动菜单", "restart"}) expected.push_back(e);
    EXPECT_EQ(machine.events, expected);
    EXPECT_EQ(CommandFile(), c.line);
  }
}

TEST_F(DeployTest, VersionCodeChoosesTheBootEntryStyle) {
  struct Case { int code; const char* entry; } cases[] = {
      {1, "写启动菜单XP"}, {2, "写启动菜单XP"}, {3, "写启动菜单XP"}, {4, "写WIN7启动菜单"},
      {5, "写WIN7启动菜单"}, {6, "写WIN7启动菜单"}, {-1, "写启动菜单XP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ResetDeploymentGuardForTest();
    machine.events.clear();
    machine.versionCode = c.code;
    ASSERT_TRUE(DeploySystemBackup());
    EXPECT_EQ(machine.LibraryCalls(), (std::vector<std::string>{"写出配置文件", c.entry}));
  }
}

TEST_F(DeployTest, RestorePathIsPutInAsItStandsAndAShorterLineLeavesNoTail) {
  ASSERT_TRUE(DeploySystemRestore("E:\\my_images\\系统备份\\2014-05-01.gho"));
  EXPECT_EQ(CommandFile(),
            "ghost.exe -clone,mode=pload,src=2:1\\my_images\\系统备份\\2014-05-01.gho:1,dst=1:1 -fx -sure -rb");
  ResetDeploymentGuardForTest();
  ASSERT_TRUE(DeployReinstall());
  std::string file = CommandFile();
  EXPECT_EQ(file, kReinstallLine);
  EXPECT_EQ(file.size(), 79u);
  EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
}

TEST_F(DeployTest, BuildersWriteMinusOneForUnreadableDrives) {
  machine.drives.clear();
  EXPECT_EQ(BuildReinstallGhostCommand(), "ghost.exe -clone,mode=pload,src=-1:-1\\marvosk\\Win7x64.gho:1,dst=1:-1 -fx -sure -rb");
  EXPECT_EQ(BuildSystemBackupGhostCommand(), "ghost.exe -nousb -clone,mode=pdump,src=-1:-1,dst=-1:-1\\marvosk\\qrx.gho -sure -fro -rb -z");
  EXPECT_EQ(BuildSystemRestoreGhostCommand("Q:\\img\\sys.gho"), "ghost.exe -clone,mode=pload,src=-1:-1\\img\\sys.gho:1,dst=-1:-1 -fx -sure -rb");
}

TEST_F(DeployTest, RefusedDeploymentsWriteNothingAndRestartNothing) {
  // `drive` gets the numbers `disk`:`partition` (0: the system drive); -1 is an unreadable number.
  struct Case {
    const char* name;
    char drive;
    int disk, partition;
    bool (*deploy)();
    const char* messagePart;
  } cases[] = {
      {"reinstall, system on Ghost disk 2", 0, 2, 1, [] { return DeployReinstall(); }, "不在第一块硬盘上"},
      {"reinstall, data drive unreadable", 'D', -1, -1, [] { return DeployReinstall(); }, "数据盘（D:）"},
      {"reinstall, system partition unreadable", 0, 1, -1, [] { return DeployReinstall(); }, "系统盘"},
      {"backup, data partition unreadable", 'D', 1, -1, [] { return DeploySystemBackup(); }, "数据盘（D:）"},
      {"backup, system disk unreadable", 0, -1, 1, [] { return DeploySystemBackup(); }, "系统盘"},
      {"restore, image drive unreadable", 'Q', -1, -1, [] { return DeploySystemRestore("Q:\\sys.gho"); },
       "系统镜像所在分区（Q:）"},
      {"restore, image path without a drive", '\\', -1, -1, [] { return DeploySystemRestore("\\\\server\\sys.gho"); },
       "系统镜像所在分区"},
      {"restore, system partition unreadable", 0, 1, -1, [] { return DeploySystemRestore("E:\\img\\sys.gho"); },
       "系统盘"},
      // the image, or the backup's target, on the very partition the line overwrites or saves
      {"reinstall, data directory on the system partition", 'D', 1, 1, [] { return DeployReinstall(); },
       "系统镜像所在的分区（D:）就是要重装的系统分区"},
      {"backup, target on the system partition", 'D', 1, 1, [] { return DeploySystemBackup(); },
       "备份文件要保存到的分区（D:）就是要备份的系统分区"},
      {"restore, image on the system partition", 'E', 1, 1, [] { return DeploySystemRestore("E:\\img\\sys.gho"); },
       "系统镜像所在的分区（E:）就是要还原的系统分区"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.drives = {{'D', {1, 2}}, {'E', {2, 1}}, {systemLetter, {1, 1}}};
    machine.drives[c.drive ? c.drive : systemLetter] = {c.disk, c.partition};
    machine.events.clear();
    machine.messages.clear();
    EXPECT_FALSE(c.deploy());
    ASSERT_EQ(machine.messages.size(), 1u);
    EXPECT_NE(machine.messages[0].find(c.messagePart), std::string::npos) << machine.messages[0];
    EXPECT_TRUE(machine.LibraryCalls().empty());
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
    EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos);
    EXPECT_FALSE(DeploymentStarted()) << "a refusal does not use up the one deployment";
  }
}

TEST_F(DeployTest, ReinstallRefusesAnUnsafeSectionWhateverSelectedIt) {
  for (const char* section : {"nul", "Com1.x", "深度 Win7", "a,b", "x=y", "win7.", "..\\..\\x", "", "\xB0 -rb",
                              "w\xB0 -clone\xB0,mode\xB0=pdump", "win7\xB0"}) {
    SCOPED_TRACE(section);
    *SelectedSection = section;
    machine.events.clear();
    machine.messages.clear();
    EXPECT_FALSE(DeployReinstall());
    EXPECT_EQ(machine.messages, std::vector<std::string>{"系统名称含有不允许的字符，已拒绝下载和安装！"});
    EXPECT_TRUE(machine.events.empty());
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
  }
}

// Ghost reads the command line unquoted after the restart: a path that would cut or change
// its operand is refused before anything is queried, written or restarted.
TEST_F(DeployTest, PathsThatWouldCutTheGhostOperandAreRefusedBeforeAnything) {
  const char kWhy[] = "”含有空格或 , = | & < > ^ % \" 等字符，重启后 Ghost 无法使用，本次操作已取消，未做任何改动。";
  struct Case {
    const char* name;
    std::string dataDirectory;
    bool (*deploy)();
    const char* refusal;  // null: the deployment runs and writes `line`
    const char* line;
  } cases[] = {
      {"restore, a blank in the image path", "D:\\marvosk", [] { return DeploySystemRestore("E:\\系统 备份\\qrx.gho"); },
       "系统镜像的路径“E:\\系统 备份\\qrx.gho", nullptr},
      {"restore, a comma in the image path", "D:\\marvosk", [] { return DeploySystemRestore("E:\\img,1\\sys.gho"); },
       "系统镜像的路径“E:\\img,1\\sys.gho", nullptr},
      {"restore, a lead byte hiding a blank", "D:\\marvosk", [] { return DeploySystemRestore("E:\\img\xB0 -rb.gho"); },
       "系统镜像的路径“E:\\img\xB0 -rb.gho", nullptr},
      {"backup, a blank in the data directory", "D:\\mar vosk", [] { return DeploySystemBackup(); },
       "数据目录的路径“D:\\mar vosk", nullptr},
      {"reinstall, a blank in the data directory", "D:\\mar vosk", [] { return DeployReinstall(); },
       "数据目录的路径“D:\\mar vosk", nullptr},
      {"restore, the default image", "D:\\marvosk", [] { return DeploySystemRestore("D:\\marvosk\\qrx.gho"); },
       nullptr, "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\qrx.gho:1,dst=1:1 -fx -sure -rb"},
      {"restore, Chinese names with trail bytes 5C and 7C", "D:\\marvosk",
       [] { return DeploySystemRestore("E:\\奬券\\億元.gho"); }, nullptr,
       "ghost.exe -clone,mode=pload,src=2:1\\奬券\\億元.gho:1,dst=1:1 -fx -sure -rb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    DeleteFileA((machine.systemRoot + "ghostwj.bat").c_str());
    testing_paths::WriteFileBytes(tracePath, "");
    *DataDirectory = c.dataDirectory;
    machine.events.clear();
    machine.messages.clear();
    if (!c.refusal) {
      EXPECT_TRUE(c.deploy());
      EXPECT_EQ(CommandFile(), c.line);
      EXPECT_TRUE(machine.messages.empty());
      continue;
    }
    EXPECT_FALSE(c.deploy());
    EXPECT_EQ(machine.messages, std::vector<std::string>{std::string(c.refusal) + kWhy + "请改用不含这些字符的路径。"});
    EXPECT_TRUE(machine.events.empty()) << "nothing queried, written or restarted";
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
    EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos);
    EXPECT_FALSE(DeploymentStarted());
  }
}

TEST_F(DeployTest, StandInPayloadRefusesEveryDeploymentOutsideRecordOnly) {
  if (!kBootPayloadHasStandIns) GTEST_SKIP() << "built with a packager's boot files";
  // Record-only comes back however the test ends: a later test must never restart Wine.
  struct RecordOnlyOff {
    RecordOnlyOff() { SetEnvironmentVariableA("TOLVRIK_RECORD_ONLY", nullptr); }
    ~RecordOnlyOff() { SetEnvironmentVariableA("TOLVRIK_RECORD_ONLY", "1"); }
  } off;
  struct Case { const char* name; bool (*deploy)(); } cases[] = {
      {"reinstall", [] { return DeployReinstall(); }},
      {"backup", [] { return DeploySystemBackup(); }},
      {"restore", [] { return DeploySystemRestore("E:\\img\\sys.gho"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.events.clear();
    machine.messages.clear();
    EXPECT_FALSE(c.deploy());
    ASSERT_EQ(machine.messages.size(), 1u);
    EXPECT_NE(machine.messages[0].find("替代文件"), std::string::npos) << machine.messages[0];
    EXPECT_TRUE(machine.events.empty()) << "nothing queried, written or restarted";
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
    EXPECT_FALSE(DeploymentStarted());
  }
}

TEST_F(DeployTest, BackupAndRestoreNameTheSystemDisksOwnNumber) {
  SetSystem(2, 3);
  ASSERT_TRUE(DeploySystemBackup());
  EXPECT_EQ(CommandFile(), "ghost.exe -nousb -clone,mode=pdump,src=2:3,dst=1:2\\marvosk\\qrx.gho -sure -fro -rb -z");
  ResetDeploymentGuardForTest();
  ASSERT_TRUE(DeploySystemRestore("D:\\marvosk\\qrx.gho"));
  EXPECT_EQ(CommandFile(), "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\qrx.gho:1,dst=2:3 -fx -sure -rb");
}

TEST_F(DeployTest, OnlyOneDeploymentPerProcessAndALaterAttemptSaysWhy) {
  // A click dispatched while the library writes its files is ignored: a message box there
  // would hold the running deployment.
  machine.duringBootFiles = [] {
    EXPECT_FALSE(DeployReinstall());
    EXPECT_FALSE(DeploySystemBackup());
    EXPECT_FALSE(DeploySystemRestore("E:\\img\\sys.gho"));
  };
  EXPECT_FALSE(DeploymentStarted());
  ASSERT_TRUE(DeployReinstall());
  EXPECT_TRUE(DeploymentStarted());
  EXPECT_TRUE(machine.messages.empty());
  // Once armed, every later attempt tells the user to restart.
  EXPECT_FALSE(DeploySystemBackup());
  EXPECT_FALSE(DeployReinstall());
  ASSERT_EQ(machine.messages.size(), 2u);
  for (const std::string& m : machine.messages) {
    EXPECT_NE(m.find("已有一项系统操作部署完成"), std::string::npos) << m;
    EXPECT_NE(m.find("重新启动计算机"), std::string::npos) << m;
  }
  EXPECT_EQ(machine.LibraryCalls(), (std::vector<std::string>{"写出配置文件", "写WIN7启动菜单"}));
  EXPECT_EQ(CommandFile(), kReinstallLine);
  std::string trace = Trace();
  EXPECT_EQ(trace.find("ExitWindowsEx EWX_REBOOT\r\n"), trace.rfind("ExitWindowsEx EWX_REBOOT\r\n"));
}

TEST_F(DeployTest, ARefusedRestartIsReportedAndTheDeploymentStaysArmed) {
  machine.refuseRestart = true;
  ASSERT_TRUE(DeploySystemBackup());
  ASSERT_EQ(machine.messages.size(), 1u);
  EXPECT_NE(machine.messages[0].find("拒绝了重新启动"), std::string::npos) << machine.messages[0];
  EXPECT_NE(machine.messages[0].find("手动重新启动计算机"), std::string::npos) << machine.messages[0];
  EXPECT_EQ(CommandFile(), kBackupLine);
  EXPECT_TRUE(DeploymentStarted());
}

TEST_F(DeployTest, ShutdownCommandIsOnlyRecordedInRecordOnlyMode) {
  StartShutdownCommand();
  RebootMachine();
  EXPECT_EQ(Trace(), "Run shutdown -r -s\r\nExitWindowsEx EWX_REBOOT\r\n");
}

}  // namespace
