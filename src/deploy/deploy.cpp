#include "deploy/deploy.h"

#include <windows.h>

#include "app/carried_components.h"
#include "app/globals.h"
#include "deploy/boot_payload_kind.h"
#include "deploy/deploy_actions.h"
#include "deploy/deploy_plan.h"
#include "kit/test_hooks.h"

namespace {

// One deployment per process: a deployment dispatches window messages while it works, and
// once one is armed another would only rewrite the boot entry and command file under it.
enum class GuardState { Idle, Running, Armed };
GuardState g_guard = GuardState::Idle;

// The command file's bytes exactly as they were read back; false on any failure. A
// read-only or locked file would otherwise keep an earlier operation's line.
bool WriteVerified(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  ok = CloseHandle(f) && ok;
  if (!ok) return false;

  f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::string back(bytes.size() + 1, '\0');  // one more byte shows a longer file
  DWORD read = 0;
  ok = GetFileSize(f, nullptr) == bytes.size() &&
       ReadFile(f, &back[0], static_cast<DWORD>(back.size()), &read, nullptr) && read == bytes.size();
  CloseHandle(f);
  return ok && back.compare(0, read, bytes) == 0;
}

bool Refuse(const char* name, const std::string& why) {
  kit::TraceLine(std::string("Deploy ") + name + " refused: " + why);
  ActiveDeployActions().showMessage(why);
  g_guard = GuardState::Idle;
  return false;
}

bool Deploy(DeployKind kind, const std::string& imagePath) {
  static const char* const kNames[] = {"reinstall", "backup", "restore"};
  const char* name = kNames[static_cast<int>(kind)];
  const DeployActions& act = ActiveDeployActions();
  if (g_guard == GuardState::Running) {
    // A click dispatched inside the running deployment; a message box here would hold it.
    kit::TraceLine(std::string("Deploy ") + name + " ignored");
    return false;
  }
  if (g_guard == GuardState::Armed) {
    kit::TraceLine(std::string("Deploy ") + name + " refused: already armed");
    act.showMessage(kAlreadyArmedText);
    return false;
  }
  g_guard = GuardState::Running;  // message boxes below dispatch messages
  // Stand-in boot files cannot boot: the restart would lead nowhere, or to a loader that
  // fails. Tests and the demo still go the whole way with the restarts only recorded.
  if (kBootPayloadHasStandIns && !kit::RecordOnly()) return Refuse(name, kStandInPayloadText);
  DeployPlan plan = PlanDeployment(kind, imagePath);
  if (!plan.refusal.empty()) return Refuse(name, plan.refusal);
  // Ghost saves the backup into the data folder but does not create it, and start-up leaves
  // it uncreated when no drive had room. Made only once every check has passed.
  if (kind == DeployKind::Backup && !act.makeFolder(*DataDirectory)) {
    return Refuse(name, DataFolderFailedText(*DataDirectory));
  }
  // Start-up may still be writing the boot library.
  WaitForCarriedComponents();
  kit::TraceLine(std::string("Deploy ") + name);
  // A boot file that kept another tool's bytes, or was cut short, would start the wrong
  // loader or a broken DOS image at the restart; the files themselves are the proof.
  act.callBootLibrary(BootExport::WriteBootFiles);
  const std::string unwritten = act.unwrittenBootFile();
  if (!unwritten.empty()) return Refuse(name, BootFileFailedText(unwritten));
  std::string commandFile = act.systemDriveRoot() + "ghostwj.bat";
  if (!WriteVerified(commandFile, plan.line)) {
    // Whatever it holds now (half a line, or an earlier line) a boot entry left in the menu by
    // an earlier deployment would run it. A locked or read-only file stays as it was.
    DeleteFileA(commandFile.c_str());
    return Refuse(name, CommandFileFailedText(commandFile));
  }
  int code = act.windowsVersionCode();
  const BootExport entry = code >= 4 && code <= 6 ? BootExport::WriteWin7BootMenu : BootExport::WriteXpBootMenu;
  // Without the entry the restart only brings Windows back, with the command file left behind.
  const bool made = act.callBootLibrary(entry);
  if (!made || !act.bootEntryInPlace(entry)) {
    if (made) act.undoBootEntry(entry);  // a failing export has taken back its own changes
    DeleteFileA(commandFile.c_str());
    return Refuse(name, BootEntryFailedText(entry == BootExport::WriteXpBootMenu));
  }
  g_guard = GuardState::Armed;
  if (!act.requestRestarts()) act.showMessage(kRestartRefusedText);
  return true;
}

}  // namespace

std::string CommandFileFailedText(const std::string& path) {
  return "无法写入命令文件“" + path +
         "”（它可能是只读、隐藏或系统文件，或正被其他程序占用），本次操作已取消：没有添加启动项，也不会重新启动计算机。";
}

std::string DataFolderFailedText(const std::string& folder) {
  return "无法创建保存备份的文件夹“" + folder +
         "”（磁盘可能写保护、已满，或同名的文件已存在），而重启后的 Ghost 不会自己创建文件夹，本次操作已取消，未做任何改动。";
}

std::string BootFileFailedText(const std::string& path) {
  return "无法写入启动文件“" + path +
         "”（它可能是只读、隐藏或系统文件，或磁盘空间不足），本次操作已取消：没有添加启动项，也不会重新启动计算机。";
}

std::string BootEntryFailedText(bool xp) {
  return std::string(xp ? "无法在 boot.ini 中添加启动项（找不到 boot.ini，或无法备份、修改它）"
                        : "无法用 bcdedit 添加一次性启动项（bcdedit 无法运行或执行失败）") +
         "，本次操作已取消：已撤销所做的改动，不会重新启动计算机。";
}

namespace {

// Deployment calls on the stack: more than one when a click is dispatched inside a running one.
int g_calls = 0;
void (*g_afterDeployment)() = nullptr;

bool RunDeployment(DeployKind kind, const std::string& imagePath) {
  ++g_calls;
  const bool ran = Deploy(kind, imagePath);
  if (--g_calls == 0 && g_afterDeployment) {
    void (*fn)() = g_afterDeployment;
    g_afterDeployment = nullptr;
    fn();
  }
  return ran;
}

}  // namespace

bool DeployReinstall() { return RunDeployment(DeployKind::Reinstall, std::string()); }
bool DeploySystemBackup() { return RunDeployment(DeployKind::Backup, std::string()); }
bool DeploySystemRestore(const std::string& imagePath) { return RunDeployment(DeployKind::Restore, imagePath); }

bool DeploymentStarted() { return g_guard != GuardState::Idle; }

bool DeploymentRunning() { return g_calls > 0; }

void RunAfterDeployment(void (*fn)()) {
  if (g_calls == 0) {
    fn();
    return;
  }
  g_afterDeployment = fn;
}

void ResetDeploymentGuardForTest() { g_guard = GuardState::Idle; }
