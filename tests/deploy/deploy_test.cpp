/*
 * Drives the reinstall, backup and restore deployments against the FakeMachine fixture. The checks
 * cover the single line written to ghostwj.bat, the trace of restart calls, the ordered log of
 * queries and library calls, and the messages shown to the user. An accepted deployment goes
 * through a fixed order: path and disk checks, drive number queries, the backup folder, the
 * library's file write, the version query, the boot entry, and finally the restarts. Any refusal
 * happens before the first step that changes something. Only one deployment may succeed per
 * process, so tests that deploy more than once call ResetDeploymentGuardForTest in between.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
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

// src=1:2 is the data drive D:'s disk and partition, and dst=1:1 is the system drive's, as the
// fixture's drives give them.
const char kReinstallLine[] = "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\Win7x64.gho:1,dst=1:1 -fx -sure -rb";
const char kBackupLine[] = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\marvosk\\qrx.gho -sure -fro -rb -z";
const char kRestoreLine[] = "ghost.exe -clone,mode=pload,src=2:1\\img\\sys.gho:1,dst=1:1 -fx -sure -rb";
// Every accepted deployment is expected to record two restart calls: a forced reboot first, then a
// plain one.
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
    // The guard is reset because after the first success every later deployment in the process is
    // refused.
    ResetDeploymentGuardForTest();
    // The trace is emptied so that the comparison below sees only this case's lines.
    testing_paths::WriteFileBytes(tracePath, "");
    EXPECT_TRUE(c.deploy());
    EXPECT_EQ(CommandFile(), c.line);
    // The trace starts with the deployment's own record, "Deploy" plus the case name, followed by
    // the two restart calls.
    EXPECT_EQ(Trace(), std::string("Deploy ") + c.name + "\r\n" + kRestarts);
    EXPECT_TRUE(machine.messages.empty()) << (machine.messages.empty() ? "" : machine.messages[0]);
  }
}

TEST_F(DeployTest, NumbersAreQueriedOnceBeforeAnythingIsWrittenAndTheLineUsesThem) {
  // The first three characters, such as a drive letter, a colon and a backslash, form the key the
  // fake logs for the system drive's queries.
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
    // The drives are set again for each case because the library hook above clears them during the
    // previous deployment.
    machine.drives = {{'D', {1, 2}}, {'E', {2, 1}}, {systemLetter, {1, 1}}};
    machine.events.clear();
    ASSERT_TRUE(c.deploy());
    // Each case lists its queries in the order the line names them, source drive first and then
    // destination: for a backup that is the system drive first, for a restore the image drive
    // first.
    std::vector<std::string> expected = c.queries;
    // Only a backup makes a folder, after the number queries and before the library is called.
    if (std::string(c.name) == "backup") expected.push_back("folder D:\\marvosk");  // Ghost does not make it
    // The version is queried after the library has written its files; with the fixture's version
    // this chooses the Win7-style entry, and the restart comes last.
    for (const char* e : {"lib 写出配置文件", "version", "lib 写WIN7启动菜单", "restart"}) expected.push_back(e);
    EXPECT_EQ(machine.events, expected);
    EXPECT_EQ(CommandFile(), c.line);
  }
}

TEST_F(DeployTest, VersionCodeChoosesTheBootEntryStyle) {
  // Codes 1 to 3 and -1 get the XP entry; only 4 to 6 get the Win7-style entry.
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
  // The drive letter E: becomes the numbers 2:1, and the rest of the path, including non-ASCII
  // folder names, is copied unchanged.
  ASSERT_TRUE(DeploySystemRestore("E:\\my_images\\系统备份\\2014-05-01.gho"));
  EXPECT_EQ(CommandFile(),
            "ghost.exe -clone,mode=pload,src=2:1\\my_images\\系统备份\\2014-05-01.gho:1,dst=1:1 -fx -sure -rb");
  ResetDeploymentGuardForTest();
  ASSERT_TRUE(DeployReinstall());
  std::string file = CommandFile();
  EXPECT_EQ(file, kReinstallLine);
  // This 79-byte line is shorter than the restore line written just before it. Its exact size
  // shows that the file was truncated and no tail of the longer line is left.
  EXPECT_EQ(file.size(), 79u);
  // The file holds the bare line with no line ending after it.
  EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
}

TEST_F(DeployTest, BuildersWriteMinusOneForUnreadableDrives) {
  machine.drives.clear();
  // With no drives, every number query yields -1. The reinstall destination disk still reads 1,
  // while backup and restore write -1 for both numbers.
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
    // The chosen drive's numbers are overwritten after the defaults are set, so each case changes
    // exactly one drive.
    machine.drives[c.drive ? c.drive : systemLetter] = {c.disk, c.partition};
    machine.events.clear();
    machine.messages.clear();
    EXPECT_FALSE(c.deploy());
    ASSERT_EQ(machine.messages.size(), 1u);
    EXPECT_NE(machine.messages[0].find(c.messagePart), std::string::npos) << machine.messages[0];
    // A refusal here comes before the library is called, so no boot files or entries are written.
    EXPECT_TRUE(machine.LibraryCalls().empty());
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
    EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos);
    // The guard stays unset, so a corrected attempt can still run in the same process.
    EXPECT_FALSE(DeploymentStarted()) << "a refusal does not use up the one deployment";
  }
}

TEST_F(DeployTest, ReinstallRefusesAnUnsafeSectionWhateverSelectedIt) {
  // The names cover reserved device names, blanks, commas, equals signs, a trailing dot,
  // parent-folder steps, the empty string, and strings carrying the 0xB0 byte. Each one must be
  // refused.
  for (const char* section : {"nul", "Com1.x", "深度 Win7", "a,b", "x=y", "win7.", "..\\..\\x", "", "\xB0 -rb",
                              "w\xB0 -clone\xB0,mode\xB0=pdump", "win7\xB0"}) {
    SCOPED_TRACE(section);
    *SelectedSection = section;
    machine.events.clear();
    machine.messages.clear();
    EXPECT_FALSE(DeployReinstall());
    // Every unsafe name gets the same single message, whatever made it unsafe.
    EXPECT_EQ(machine.messages, std::vector<std::string>{"系统名称含有不允许的字符，已拒绝下载和安装！"});
    // No events at all: the name is checked before any drive is queried.
    EXPECT_TRUE(machine.events.empty());
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
  }
}

// Ghost reads the command line unquoted after the restart: a path that would cut or change
// its operand is refused before anything is queried, written or restarted.
TEST_F(DeployTest, PathsThatWouldCutTheGhostOperandAreRefusedBeforeAnything) {
  // This common tail follows the quoted path in every refusal. Each case's refusal field holds the
  // prefix up to the path, and a final sentence is added at the end.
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
      {"restore, Chinese names whose bytes DOS reads as they are", "D:\\marvosk",
       [] { return DeploySystemRestore("E:\\系统备份\\旧版.gho"); }, nullptr,
       "ghost.exe -clone,mode=pload,src=2:1\\系统备份\\旧版.gho:1,dst=1:1 -fx -sure -rb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    DeleteFileA((machine.systemRoot + "ghostwj.bat").c_str());
    testing_paths::WriteFileBytes(tracePath, "");
    *DataDirectory = c.dataDirectory;
    machine.events.clear();
    machine.messages.clear();
    // A null refusal marks the cases that must deploy, showing that the check does not reject
    // plain ASCII paths or Chinese names without the listed characters.
    if (!c.refusal) {
      EXPECT_TRUE(c.deploy());
      EXPECT_EQ(CommandFile(), c.line);
      EXPECT_TRUE(machine.messages.empty());
      continue;
    }
    EXPECT_FALSE(c.deploy());
    // The full message is the case's prefix, then kWhy, then the closing request to use another
    // path.
    EXPECT_EQ(machine.messages, std::vector<std::string>{std::string(c.refusal) + kWhy + "请改用不含这些字符的路径。"});
    EXPECT_TRUE(machine.events.empty()) << "nothing queried, written or restarted";
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
    EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos);
    EXPECT_FALSE(DeploymentStarted());
  }
}

// Refused before anything is queried, written or restarted; the user may try again.
void ExpectRefusedBeforeAnything(const FakeMachine& machine, const std::string& trace, const std::string& message) {
  // The message must be the only one shown, which rules out an extra error shown after the
  // refusal.
  EXPECT_EQ(machine.messages, std::vector<std::string>{message});
  EXPECT_TRUE(machine.LibraryCalls().empty());
  EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
  EXPECT_EQ(trace.find("ExitWindowsEx"), std::string::npos) << trace;
  EXPECT_FALSE(DeploymentStarted());
}

// The DOS after the restart has no double-byte table: a second byte 5C is "\" and 7C is "|"
// to it (億 = 83 7C, 東 = 96 7C, 誠 = D5 5C).
TEST_F(DeployTest, CharactersThatDosSplitsAreRefusedBeforeAnything) {
  struct Case {
    const char* name;
    const char* dataDirectory;
    const char* section;
    bool (*deploy)();
    const char* message;
  } cases[] = {
      {"restore, 億 in the image path", "D:\\marvosk", "Win7x64", [] { return DeploySystemRestore("D:\\marvosk\\億\\x.gho"); },
       "系统镜像的路径“D:\\marvosk\\億\\x.gho”中的“億”字在重启后会被 DOS 拆开（DOS 不认识汉字，会把它的后一半当作 \\ "
       "或 |），Ghost 无法使用，本次操作已取消，未做任何改动。请改用不含这个字的路径。"},
      {"restore, 奬 (second byte 5C)", "D:\\marvosk", "Win7x64", [] { return DeploySystemRestore("E:\\奬券\\x.gho"); },
       "系统镜像的路径“E:\\奬券\\x.gho”中的“奬”字在重启后会被 DOS 拆开（DOS 不认识汉字，会把它的后一半当作 \\ "
       "或 |），Ghost 无法使用，本次操作已取消，未做任何改动。请改用不含这个字的路径。"},
      {"backup, 東 in the data directory", "D:\\東方", "Win7x64", [] { return DeploySystemBackup(); },
       "数据目录的路径“D:\\東方”中的“東”字在重启后会被 DOS 拆开（DOS 不认识汉字，会把它的后一半当作 \\ "
       "或 |），Ghost 无法使用，本次操作已取消，未做任何改动。请改用不含这个字的路径。"},
      {"reinstall, section 誠信Win7", "D:\\marvosk", "誠信Win7", [] { return DeployReinstall(); },
       "系统名称含有不允许的字符，已拒绝下载和安装！"},
      {"reinstall, section 東方Win7", "D:\\marvosk", "東方Win7", [] { return DeployReinstall(); },
       "系统名称含有不允许的字符，已拒绝下载和安装！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *DataDirectory = c.dataDirectory;
    *SelectedSection = c.section;
    machine.events.clear();
    machine.messages.clear();
    EXPECT_FALSE(c.deploy());
    // The events must be empty, so even the drive number queries come after this character check.
    EXPECT_TRUE(machine.events.empty()) << "nothing queried";
    ExpectRefusedBeforeAnything(machine, Trace(), c.message);
  }
  // Other Chinese names still deploy.
  *DataDirectory = "D:\\marvosk";
  *SelectedSection = "深度Win7旗舰版";
  machine.messages.clear();
  ASSERT_TRUE(DeployReinstall());
  EXPECT_EQ(CommandFile(), "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\深度Win7旗舰版.gho:1,dst=1:1 -fx -sure -rb");
}

// The case deploy members are captureless function pointers, so the restore path is passed through
// this global, set before each call.
std::string g_imagePath;

// DOS cuts a batch line after 127 bytes: the line's end (destination, -sure, -rb) would be lost.
TEST_F(DeployTest, ALineLongerThan127BytesIsRefusedAndOneOf127Deploys) {
  struct Case {
    const char* name;
    size_t length;
    bool (*deploy)();
    const char* message;  // null: deployed
  } cases[] = {
      {"reinstall at 127", 127, [] { return DeployReinstall(); }, nullptr},
      {"reinstall at 128", 128, [] { return DeployReinstall(); },
       "系统名称或数据目录的路径太长：重启后要执行的 Ghost 命令有 128 个字节，而 DOS 最多只能执行 127 个字节，Ghost "
       "将无法运行。本次操作已取消，未做任何改动。请选择名称较短的系统。"},
      {"backup at 127", 127, [] { return DeploySystemBackup(); }, nullptr},
      {"backup at 128", 128, [] { return DeploySystemBackup(); },
       "数据目录的路径太长：重启后要执行的 Ghost 命令有 128 个字节，而 DOS 最多只能执行 127 个字节，Ghost "
       "将无法运行。本次操作已取消，未做任何改动。请使用路径较短的数据目录。"},
      {"restore at 127", 127, [] { return DeploySystemRestore(g_imagePath); }, nullptr},
      {"restore at 128", 128, [] { return DeploySystemRestore(g_imagePath); },
       "系统镜像的路径太长：重启后要执行的 Ghost 命令有 128 个字节，而 DOS 最多只能执行 127 个字节，Ghost "
       "将无法运行。本次操作已取消，未做任何改动。请把镜像放到路径较短的文件夹中再还原。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    DeleteFileA((machine.systemRoot + "ghostwj.bat").c_str());
    testing_paths::WriteFileBytes(tracePath, "");
    machine.messages.clear();
    machine.events.clear();
    std::string line;
    // The reinstall line is 72 bytes besides its section, the backup line 76 besides the data
    // directory without its drive, the restore line 59 besides the image path without its drive.
    *SelectedSection = "Win7x64";
    *DataDirectory = "D:\\marvosk";
    // rfind with position 0 is a prefix test on the case name.
    if (std::string(c.name).rfind("reinstall", 0) == 0) {
      *SelectedSection = std::string(c.length - 72, 'w');
      line = "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\" + *SelectedSection + ".gho:1,dst=1:1 -fx -sure -rb";
    } else if (std::string(c.name).rfind("backup", 0) == 0) {
      *DataDirectory = "D:\\" + std::string(c.length - 76 - 1, 'd');
      line = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2" + DataDirectory->substr(2) + "\\qrx.gho -sure -fro -rb -z";
    } else {
      // The path after "E:" is a backslash, the 'i' run and ".gho", which is run + 5 bytes; at 127
      // the run is 63.
      g_imagePath = "E:\\" + std::string(c.length - 59 - 5, 'i') + ".gho";
      line = "ghost.exe -clone,mode=pload,src=2:1" + g_imagePath.substr(2) + ":1,dst=1:1 -fx -sure -rb";
    }
    // This guards the test's own arithmetic before any deployment is made.
    ASSERT_EQ(line.size(), c.length);
    if (!c.message) {
      EXPECT_TRUE(c.deploy());
      EXPECT_EQ(CommandFile(), line);
      EXPECT_TRUE(machine.messages.empty());
      continue;
    }
    EXPECT_FALSE(c.deploy());
    ExpectRefusedBeforeAnything(machine, Trace(), c.message);
  }
}

TEST_F(DeployTest, ARestoreWithoutItsImageIsRefusedBeforeAnything) {
  // The fake reports this image as absent, so the restore must stop before any drive number is
  // queried.
  machine.missingImages = {"D:\\marvosk\\gone\\missing.gho"};
  EXPECT_FALSE(DeploySystemRestore("D:\\marvosk\\gone\\missing.gho"));
  EXPECT_TRUE(machine.events.empty()) << "nothing queried";
  ExpectRefusedBeforeAnything(machine, Trace(),
                              "找不到系统镜像“D:\\marvosk\\gone\\missing.gho”（文件不存在或是空文件），本次操作已取消，"
                              "未做任何改动。请点“浏览”选择镜像文件。");
}

// The box holds free text: Windows would open more forms of it than the Ghost line can name.
// Only a whole "D:\folder\file" path on the drive's own volume goes into the line.
TEST_F(DeployTest, RestorePathIsMadeWholeBeforeItIsCheckedAndWritten) {
  const auto notWhole = [](const std::string& p) {
    return "系统镜像的路径“" + p +
           "”不是“盘符:\\文件夹\\文件名”这样从盘符开始的完整路径，重启后 Ghost 无法按它找到镜像，本次操作已取消，"
           "未做任何改动。请点“浏览”选择镜像文件。";
  };
  const auto trailingDot = [](const std::string& p) {
    return "系统镜像的路径“" + p +
           "”中有以“.”结尾的名称：Windows 打开文件时会去掉名称末尾的“.”，重启后的 Ghost 却不会，按它找不到镜像，"
           "本次操作已取消，未做任何改动。请去掉名称末尾的“.”，或点“浏览”选择镜像文件。";
  };
  const auto throughLink = [](const std::string& p, const std::string& where) {
    return "系统镜像的路径“" + p + "”经过链接或挂载点（" + where +
           "），镜像实际并不在分区 D: 的这个位置，重启后 Ghost 按这个路径找不到它，本次操作已取消，未做任何改动。"
           "请选择镜像实际所在的位置。";
  };
  // The well-formed cases at the end all reduce to D:\img\x.gho on disk 1 partition 2, however
  // their separators, empty parts or dot steps were typed.
  const std::string kImgLine = "ghost.exe -clone,mode=pload,src=1:2\\img\\x.gho:1,dst=1:1 -fx -sure -rb";
  const std::string kDefaultLine = "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\qrx.gho:1,dst=1:1 -fx -sure -rb";
  struct Case {
    std::string typed;
    // Every answer listed in these cases leads to a refusal. A folder, a different folder or
    // another drive's root is quoted in the link message, and an empty answer gives the message
    // that the partition cannot be determined.
    std::map<std::string, std::string> volumes;  // what the volume query answers
    std::string message;                         // empty: deploys `line`
    std::string line;
  } cases[] = {
      // relative to a current folder the user does not see, or no partition at all
      {"D:x.gho", {}, notWhole("D:x.gho"), ""},
      {"\\img\\x.gho", {}, notWhole("\\img\\x.gho"), ""},
      {"img\\x.gho", {}, notWhole("img\\x.gho"), ""},
      {"\\\\server\\share\\x.gho", {}, notWhole("\\\\server\\share\\x.gho"), ""},
      {"\\\\?\\D:\\img\\x.gho", {}, notWhole("\\\\?\\D:\\img\\x.gho"), ""},
      {"D:\\img\\x.gho:s", {}, notWhole("D:\\img\\x.gho:s"), ""},
      {"D:\\img\\x.gho\\", {}, notWhole("D:\\img\\x.gho\\"), ""},
      // Windows finds x.gho, Ghost would look for the name as typed
      {"D:\\img\\x.gho.", {}, trailingDot("D:\\img\\x.gho."), ""},
      {"D:\\img\\x.gho..", {}, trailingDot("D:\\img\\x.gho.."), ""},
      {"D:\\img.\\x.gho", {}, trailingDot("D:\\img.\\x.gho"), ""},
      {"D:\\img\\x.gho ", {},
       "系统镜像的路径“D:\\img\\x.gho ”含有空格或 , = | & < > ^ % \" 等字符，重启后 Ghost 无法使用，本次操作已取消，"
       "未做任何改动。请改用不含这些字符的路径。",
       ""},
      // another volume mounted on a folder, a link, a junction into the system drive
      {"D:\\mnt\\x.gho", {{"D:\\mnt\\", "D:\\mnt\\"}}, throughLink("D:\\mnt\\x.gho", "D:\\mnt\\"), ""},
      {"D:\\lnk\\x.gho", {{"D:\\lnk\\", "D:\\lnk"}}, throughLink("D:\\lnk\\x.gho", "D:\\lnk"), ""},
      {"D:/toC/x.gho", {{"D:\\toC\\", "C:\\"}}, throughLink("D:/toC/x.gho", "C:\\"), ""},
      {"D:\\gone\\x.gho", {{"D:\\gone\\", ""}},
       "无法确定系统镜像“D:\\gone\\x.gho”所在的分区，本次操作已取消，未做任何改动。", ""},
      // forms that name the same file for Windows and, once made whole, for Ghost
      {"D:/img/x.gho", {}, "", kImgLine},
      {"D:\\img\\\\x.gho", {}, "", kImgLine},
      {"D:\\marvosk\\..\\img\\.\\x.gho", {}, "", kImgLine},
      {"d:\\marvosk\\qrx.gho", {}, "", kDefaultLine},
      {"D:\\marvosk\\qrx.gho", {}, "", kDefaultLine},
  };
  // Each case clears the command file, the trace, the events and the messages, so an earlier
  // case's output cannot satisfy a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetDeploymentGuardForTest();
    DeleteFileA((machine.systemRoot + "ghostwj.bat").c_str());
    testing_paths::WriteFileBytes(tracePath, "");
    machine.volumePaths = c.volumes;
    machine.events.clear();
    machine.messages.clear();
    if (c.message.empty()) {
      EXPECT_TRUE(DeploySystemRestore(c.typed));
      EXPECT_EQ(CommandFile(), c.line);
      EXPECT_EQ(machine.messages, std::vector<std::string>{});
      continue;
    }
    EXPECT_FALSE(DeploySystemRestore(c.typed));
    // The path is made whole and checked before anything else, so a refused path never causes a
    // query.
    EXPECT_TRUE(machine.events.empty()) << "nothing queried, written or restarted";
    ExpectRefusedBeforeAnything(machine, Trace(), c.message);
  }
}

// Windows boots a GPT system disk only in UEFI mode, where the boot manager cannot start the
// payload's boot-sector entry.
TEST_F(DeployTest, AGptSystemDiskRefusesEveryDeploymentAndAnMbrOneDeploys) {
  struct Case { const char* name; bool (*deploy)(); } cases[] = {
      {"reinstall", [] { return DeployReinstall(); }},
      {"backup", [] { return DeploySystemBackup(); }},
      {"restore", [] { return DeploySystemRestore("E:\\img\\sys.gho"); }},
  };
  // The same three deployments run in both modes, so a refusal can only come from the gpt flag.
  for (bool gpt : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (gpt ? ", GPT" : ", MBR"));
      ResetDeploymentGuardForTest();
      DeleteFileA((machine.systemRoot + "ghostwj.bat").c_str());
      testing_paths::WriteFileBytes(tracePath, "");
      machine.gpt = gpt;
      machine.messages.clear();
      machine.events.clear();
      if (!gpt) {
        EXPECT_TRUE(c.deploy());
        EXPECT_TRUE(machine.messages.empty());
        continue;
      }
      EXPECT_FALSE(c.deploy());
      ExpectRefusedBeforeAnything(machine, Trace(),
                                  "这台电脑以 UEFI 模式启动（系统盘是 GPT 分区），而重启后的 Ghost 需要以传统 BIOS（MBR）方式启动，"
                                  "一键重装、系统备份和系统还原都无法在这台电脑上使用，本次操作已取消，未做任何改动。");
    }
  }
}

// Ghost saves the backup into the data folder but never creates one, and start-up leaves it
// uncreated when no drive had room: the backup makes it, once its checks have passed.
TEST_F(DeployTest, ABackupMakesItsFolderOnceAcceptedAndIsRefusedWhenItCannot) {
  struct Case {
    const char* name;
    bool (*deploy)();
    bool gpt, folderFails;
    std::vector<std::string> folders;  // the folders it tried to make
    const char* message;               // null: deployed
  } cases[] = {
      {"backup", [] { return DeploySystemBackup(); }, false, false, {"folder D:\\marvosk"}, nullptr},
      {"backup, the folder cannot be made", [] { return DeploySystemBackup(); }, false, true, {"folder D:\\marvosk"},
       "无法创建保存备份的文件夹“D:\\marvosk”（磁盘可能写保护、已满，或同名的文件已存在），而重启后的 Ghost "
       "不会自己创建文件夹，本次操作已取消，未做任何改动。"},
      {"backup refused by its checks", [] { return DeploySystemBackup(); }, true, false, {},
       "这台电脑以 UEFI 模式启动（系统盘是 GPT 分区），而重启后的 Ghost 需要以传统 BIOS（MBR）方式启动，"
       "一键重装、系统备份和系统还原都无法在这台电脑上使用，本次操作已取消，未做任何改动。"},
      {"reinstall", [] { return DeployReinstall(); }, false, true, {}, nullptr},
      {"restore", [] { return DeploySystemRestore("E:\\img\\sys.gho"); }, false, true, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    DeleteFileA((machine.systemRoot + "ghostwj.bat").c_str());
    testing_paths::WriteFileBytes(tracePath, "");
    machine.gpt = c.gpt;
    machine.folderFails = c.folderFails;
    machine.events.clear();
    machine.messages.clear();
    // Success is expected exactly when the case has no message.
    EXPECT_EQ(c.deploy(), c.message == nullptr);
    std::vector<std::string> folders;
    for (const std::string& e : machine.events)
      if (e.rfind("folder ", 0) == 0) folders.push_back(e);
    // Reinstall and restore never try to make a folder, even when folder making would fail; the
    // GPT case is refused before the folder step.
    EXPECT_EQ(folders, c.folders);
    if (!c.message) {
      EXPECT_EQ(machine.messages, std::vector<std::string>{});
      EXPECT_TRUE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
      continue;
    }
    ExpectRefusedBeforeAnything(machine, Trace(), c.message);
  }
}

// A boot file or a boot entry that did not take: no command file left, no restart, and the
// user may try again in the same run.
TEST_F(DeployTest, BootFilesOrEntryThatDidNotTakeArmNothing) {
  const std::string root = machine.systemRoot;
  const std::string fileMessage =
      "”（它可能是只读、隐藏或系统文件，或磁盘空间不足），本次操作已取消：没有添加启动项，也不会重新启动计算机。";
  const char kXp[] = "无法在 boot.ini 中添加启动项（找不到 boot.ini，或无法备份、修改它），本次操作已取消：已撤销所做的改动，不会重新启动计算机。";
  const char kWin7[] = "无法用 bcdedit 添加一次性启动项（bcdedit 无法运行或执行失败），本次操作已取消：已撤销所做的改动，不会重新启动计算机。";
  struct Case {
    const char* name;
    int version;
    // The check names the full path under the system root, and the message must quote that same
    // path.
    const char* unwritten;       // the boot file the check finds wrong, or null
    const char* failingExport;   // an export that reports failure, or null
    bool entryInPlace;
    std::string message;
    std::vector<std::string> calls;  // library calls and undos, in order
  } cases[] = {
      {"grldr kept other bytes (read-only, hidden or system)", 5, "grldr", nullptr, true,
       "无法写入启动文件“" + root + "grldr" + fileMessage, {"lib 写出配置文件"}},
      {"rdos.ima cut short", 2, "rdos.ima", nullptr, true, "无法写入启动文件“" + root + "rdos.ima" + fileMessage,
       {"lib 写出配置文件"}},
      {"XP: boot.ini could not be backed up", 2, nullptr, "写启动菜单XP", true, kXp,
       {"lib 写出配置文件", "lib 写启动菜单XP"}},
      {"XP: reported, but boot.ini does not boot the entry", 2, nullptr, nullptr, false, kXp,
       {"lib 写出配置文件", "lib 写启动菜单XP", "undo 写启动菜单XP"}},
      {"Windows 7: a bcdedit command failed", 5, nullptr, "写WIN7启动菜单", true, kWin7,
       {"lib 写出配置文件", "lib 写WIN7启动菜单"}},
      {"Windows 8: reported, but the entry is not in place", 6, nullptr, nullptr, false, kWin7,
       {"lib 写出配置文件", "lib 写WIN7启动菜单", "undo 写WIN7启动菜单"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    DeleteFileA((root + "ghostwj.bat").c_str());
    testing_paths::WriteFileBytes(tracePath, "");
    machine.versionCode = c.version;
    // An empty string means the fake's file check finds every boot file correct.
    machine.unwrittenBootFile = c.unwritten ? root + c.unwritten : "";
    machine.failingExports.clear();
    if (c.failingExport) machine.failingExports.push_back(c.failingExport);
    // When false, the entry check after the library call fails even though the export reported
    // success.
    machine.entryInPlace = c.entryInPlace;
    machine.messages.clear();
    machine.events.clear();

    EXPECT_FALSE(DeployReinstall());
    EXPECT_EQ(machine.messages, std::vector<std::string>{c.message});
    std::vector<std::string> calls;
    for (const std::string& e : machine.events)
      if (e.rfind("lib ", 0) == 0 || e.rfind("undo ", 0) == 0) calls.push_back(e);
    // An export that reports failure leaves no undo call, while an entry reported as written but
    // not in place is undone right after the call.
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(testing_paths::FileExists(root + "ghostwj.bat")) << "no command file left behind";
    EXPECT_EQ(std::count(machine.events.begin(), machine.events.end(), "restart"), 0);
    EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos) << Trace();
    EXPECT_FALSE(DeploymentStarted());

    // Once the cause is gone, the same run deploys.
    machine.unwrittenBootFile.clear();
    machine.failingExports.clear();
    machine.entryInPlace = true;
    machine.messages.clear();
    EXPECT_TRUE(DeployReinstall());
    EXPECT_EQ(CommandFile(), kReinstallLine);
    EXPECT_TRUE(machine.messages.empty());
  }
}

TEST_F(DeployTest, StandInPayloadRefusesEveryDeploymentOutsideRecordOnly) {
  // The test only applies when kBootPayloadHasStandIns is true.
  if (!kBootPayloadHasStandIns) GTEST_SKIP() << "built with a packager's boot files";
  // Record-only comes back however the test ends: a later test must never restart Wine.
  struct RecordOnlyOff {
    // Clearing the variable makes these deployments run outside record-only mode. The destructor
    // sets it back to "1" even if an assertion ends the test early.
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
    // The message must contain this marker text, and the events must show that nothing was queried
    // before the refusal.
    EXPECT_NE(machine.messages[0].find("替代文件"), std::string::npos) << machine.messages[0];
    EXPECT_TRUE(machine.events.empty()) << "nothing queried, written or restarted";
    EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
    EXPECT_FALSE(DeploymentStarted());
  }
}

TEST_F(DeployTest, BackupAndRestoreNameTheSystemDisksOwnNumber) {
  // The system drive is moved to disk 2 partition 3, which reinstall refuses, while backup uses it
  // as its source and restore as its target.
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
  // Only the outer, successful deployment sets the guard.
  EXPECT_TRUE(DeploymentStarted());
  EXPECT_TRUE(machine.messages.empty());
  // Once armed, every later attempt tells the user to restart.
  EXPECT_FALSE(DeploySystemBackup());
  EXPECT_FALSE(DeployReinstall());
  // Two messages, one for each attempt after the guard is set; the nested attempts added none.
  ASSERT_EQ(machine.messages.size(), 2u);
  for (const std::string& m : machine.messages) {
    EXPECT_NE(m.find("已有一项系统操作部署完成"), std::string::npos) << m;
    EXPECT_NE(m.find("重新启动计算机"), std::string::npos) << m;
  }
  // Only the one accepted deployment reached the library.
  EXPECT_EQ(machine.LibraryCalls(), (std::vector<std::string>{"写出配置文件", "写WIN7启动菜单"}));
  EXPECT_EQ(CommandFile(), kReinstallLine);
  std::string trace = Trace();
  // find equal to rfind means the plain reboot record does not appear twice.
  EXPECT_EQ(trace.find("ExitWindowsEx EWX_REBOOT\r\n"), trace.rfind("ExitWindowsEx EWX_REBOOT\r\n"));
}

TEST_F(DeployTest, ARefusedRestartIsReportedAndTheDeploymentStaysArmed) {
  // The fake refuses the restart, yet the deployment still counts as done: the line stays written
  // and the guard stays set, and the message asks the user to restart by hand.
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
  // In record-only mode both calls only add their lines to the trace, with the shutdown command
  // first and the reboot second.
  EXPECT_EQ(Trace(), "Run shutdown -r -s\r\nExitWindowsEx EWX_REBOOT\r\n");
}

}  // namespace
