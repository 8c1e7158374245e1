// crash_report.exe: the test prefixes' just-in-time debugger (AeDebug "Debugger", Auto=1).
//   crash_report.exe <pid> <event>
// When a process of the prefix has an unhandled exception, the system starts this program
// with the process id and an event to signal once attached. It attaches, lets the exception
// come back as unhandled, prints the exception, the registers and the return addresses found
// on the stack (module+offset, with the nearest symbol), and ends the process with the
// exception code. So a crash under test fails that test at once, with the fault in its
// output, instead of waiting for a debugger until the test's time-out.
//   crash_report.exe --hung <program.exe>
// prints every thread of the running processes of that name, for a program out of time.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct Module {
  ULONG_PTR base = 0, end = 0;
  std::string path;
  std::vector<std::pair<DWORD, std::string>> symbols;  // (rva, name), sorted; read when needed
  bool symbolsRead = false;
  std::vector<std::pair<DWORD, DWORD>> code;          // executable sections (rva, size)
};

HANDLE g_process = nullptr;
std::map<DWORD, HANDLE> g_threads;
std::vector<Module> g_modules;
FILE* g_log = nullptr;  // TOLVRIK_CRASH_LOG: a file that collects the reports too

void Say(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fflush(stderr);
  if (g_log) {
    va_start(ap, fmt);
    vfprintf(g_log, fmt, ap);
    va_end(ap);
    fflush(g_log);
  }
}

bool ReadRemote(ULONG_PTR addr, void* buf, SIZE_T size) {
  SIZE_T got = 0;
  return ReadProcessMemory(g_process, reinterpret_cast<void*>(addr), buf, size, &got) && got == size;
}

// The module's extent and executable sections, from its headers in the process.
void AddModule(ULONG_PTR base) {
  for (const Module& m : g_modules)
    if (m.base == base) return;
  Module m;
  m.base = base;
  IMAGE_DOS_HEADER dos;
  IMAGE_NT_HEADERS nt;
  if (!ReadRemote(base, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return;
  if (!ReadRemote(base + dos.e_lfanew, &nt, sizeof nt) || nt.Signature != IMAGE_NT_SIGNATURE) return;
  m.end = base + nt.OptionalHeader.SizeOfImage;
  ULONG_PTR sec = base + dos.e_lfanew + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
  for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER sh;
    if (!ReadRemote(sec + i * sizeof sh, &sh, sizeof sh)) break;
    if (sh.Characteristics & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE))
      m.code.push_back({sh.VirtualAddress, sh.Misc.VirtualSize});
  }
  char path[MAX_PATH] = "";
  if (GetModuleFileNameExA(g_process, reinterpret_cast<HMODULE>(base), path, sizeof path)) m.path = path;
  g_modules.push_back(m);
}

// Function symbols from the file's COFF symbol table (MinGW keeps one unless stripped).
void ReadSymbols(Module& m) {
  m.symbolsRead = true;
  if (m.path.empty()) return;
  HANDLE f = CreateFileA(m.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD size = GetFileSize(f, nullptr);
  std::vector<char> file(size == INVALID_FILE_SIZE ? 0 : size);
  DWORD got = 0;
  bool ok = !file.empty() && ReadFile(f, file.data(), size, &got, nullptr) && got == size;
  CloseHandle(f);
  if (!ok || size < sizeof(IMAGE_DOS_HEADER)) return;
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(file.data());
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew + sizeof(IMAGE_NT_HEADERS) > size) return;
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(file.data() + dos->e_lfanew);
  const IMAGE_FILE_HEADER& fh = nt->FileHeader;
  auto sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
      file.data() + dos->e_lfanew + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + fh.SizeOfOptionalHeader);
  DWORD symOff = fh.PointerToSymbolTable, count = fh.NumberOfSymbols;
  if (!symOff || static_cast<ULONGLONG>(symOff) + count * 18ull > size) return;
  const char* strings = file.data() + symOff + count * 18;
  size_t stringsSize = size - (symOff + count * 18);
  for (DWORD i = 0; i < count; ++i) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(file.data() + symOff + i * 18);
    DWORD value;
    memcpy(&value, s + 8, 4);
    SHORT section;
    memcpy(&section, s + 12, 2);
    WORD type;
    memcpy(&type, s + 14, 2);
    unsigned char cls = s[16], aux = s[17];
    if (section > 0 && section <= fh.NumberOfSections && (type & 0x30) == 0x20 && (cls == 2 || cls == 3)) {
      std::string name;
      DWORD zero, off;
      memcpy(&zero, s, 4);
      memcpy(&off, s + 4, 4);
      if (zero == 0 && off < stringsSize)
        name.assign(strings + off, strnlen(strings + off, stringsSize - off));
      else
        name.assign(reinterpret_cast<const char*>(s), strnlen(reinterpret_cast<const char*>(s), 8));
      m.symbols.push_back({sections[section - 1].VirtualAddress + value, name});
    }
    i += aux;
  }
  std::sort(m.symbols.begin(), m.symbols.end());
}

std::string Demangle(std::string name) {
#ifndef _WIN64
  if (!name.empty() && name[0] == '_') name.erase(0, 1);  // i686 C names carry one more underscore
#endif
  int status = 0;
  char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status == 0 && plain) name = plain;
  free(plain);
  return name;
}

// "module+0xoffset symbol+0xoffset" for an address, or "" outside every module.
std::string Describe(ULONG_PTR addr, bool* inCode = nullptr) {
  if (inCode) *inCode = false;
  for (Module& m : g_modules) {
    if (addr < m.base || addr >= m.end) continue;
    DWORD rva = static_cast<DWORD>(addr - m.base);
    if (inCode)
      for (auto& c : m.code)
        if (rva >= c.first && rva < c.first + c.second) *inCode = true;
    const char* file = m.path.c_str();
    if (const char* slash = strrchr(file, '\\')) file = slash + 1;
    char text[160];
    snprintf(text, sizeof text, "%s+0x%lx", *file ? file : "?", static_cast<unsigned long>(rva));
    std::string out = text;
    if (!m.symbolsRead) ReadSymbols(m);
    auto it = std::upper_bound(m.symbols.begin(), m.symbols.end(), std::make_pair(rva, std::string("\xff")));
    if (it != m.symbols.begin()) {
      --it;
      snprintf(text, sizeof text, "+0x%lx", static_cast<unsigned long>(rva - it->first));
      std::string fn = Demangle(it->second);
      if (fn.size() > 160) fn = fn.substr(0, 157) + "...";
      out += " " + fn + text;
    }
    return out;
  }
  return "";
}

const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_BREAKPOINT: return "breakpoint";
    case 0x20474343: return "C++ exception";
    case 0xC0000409: return "stack buffer overrun";
    case 0xC0000374: return "heap corruption";
    default: return "exception";
  }
}

// One thread's registers and the code addresses on its stack.
void DumpThread(DWORD tid) {
  HANDLE thread = g_threads.count(tid) ? g_threads[tid] : nullptr;
  bool opened = false;
  if (!thread) {
    thread = OpenThread(THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, tid);
    opened = thread != nullptr;
  }
  CONTEXT c;
  memset(&c, 0, sizeof c);
  c.ContextFlags = CONTEXT_FULL;
  if (!thread || !GetThreadContext(thread, &c)) {
    Say("crash_report:   no registers (error %lu)\n", GetLastError());
    if (opened) CloseHandle(thread);
    return;
  }
  if (opened) CloseHandle(thread);
#ifdef _WIN64
  Say("crash_report:   rax=%016llx rbx=%016llx rcx=%016llx rdx=%016llx\n", c.Rax, c.Rbx, c.Rcx, c.Rdx);
  Say("crash_report:   rsi=%016llx rdi=%016llx rbp=%016llx rsp=%016llx\n", c.Rsi, c.Rdi, c.Rbp, c.Rsp);
  Say("crash_report:   r8 =%016llx r9 =%016llx r10=%016llx r11=%016llx\n", c.R8, c.R9, c.R10, c.R11);
  Say("crash_report:   r12=%016llx r13=%016llx r14=%016llx r15=%016llx\n", c.R12, c.R13, c.R14, c.R15);
  Say("crash_report:   rip=%016llx eflags=%08lx\n", c.Rip, static_cast<unsigned long>(c.EFlags));
  ULONG_PTR sp = c.Rsp;
#else
  Say("crash_report:   eax=%08lx ebx=%08lx ecx=%08lx edx=%08lx esi=%08lx edi=%08lx\n", c.Eax, c.Ebx, c.Ecx, c.Edx,
      c.Esi, c.Edi);
  Say("crash_report:   eip=%08lx esp=%08lx ebp=%08lx eflags=%08lx\n", c.Eip, c.Esp, c.Ebp, c.EFlags);
  ULONG_PTR sp = c.Esp;
#endif
  // Optimised code keeps no frame chain: every stack word that points into code is a
  // candidate return address. The first ones are the caller chain, give or take a stale one.
  Say("crash_report:   code addresses on the stack, from %p:\n", reinterpret_cast<void*>(sp));
  int shown = 0;
  ULONG_PTR word;
  for (ULONG_PTR p = sp; shown < 20 && p < sp + 64 * 1024; p += sizeof word) {
    if (!ReadRemote(p, &word, sizeof word)) break;
    bool inCode = false;
    std::string where = Describe(word, &inCode);
    if (!inCode) continue;
    Say("crash_report:     [%p] %p %s\n", reinterpret_cast<void*>(p), reinterpret_cast<void*>(word), where.c_str());
    ++shown;
  }
}


void Report(const DEBUG_EVENT& ev) {
  const EXCEPTION_RECORD& rec = ev.u.Exception.ExceptionRecord;
  ULONG_PTR at = reinterpret_cast<ULONG_PTR>(rec.ExceptionAddress);
  std::string self = Describe(at);
  char image[MAX_PATH] = "?";
  GetModuleFileNameExA(g_process, nullptr, image, sizeof image);
  Say("crash_report: unhandled %s 0x%08lX in process %lu (%s), thread %lu, at %p %s\n", ExceptionName(rec.ExceptionCode),
      static_cast<unsigned long>(rec.ExceptionCode), static_cast<unsigned long>(ev.dwProcessId), image,
      static_cast<unsigned long>(ev.dwThreadId), rec.ExceptionAddress, self.c_str());
  if (rec.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && rec.NumberParameters >= 2) {
    ULONG_PTR kind = rec.ExceptionInformation[0];
    Say("crash_report:   %s access to %p\n", kind == 1 ? "write" : kind == 8 ? "execute" : "read",
        reinterpret_cast<void*>(rec.ExceptionInformation[1]));
  }
  DumpThread(ev.dwThreadId);
}

// --hung NAME: every running process of that program file name, every thread, as it
// stands (the test wrapper asks for this before it ends a program that ran out of time).
int DumpHung(const char* name) {
  std::vector<DWORD> pids;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 e = {sizeof e};
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e))
    if (_stricmp(e.szExeFile, name) == 0 && e.th32ProcessID != GetCurrentProcessId()) pids.push_back(e.th32ProcessID);
  CloseHandle(snap);
  if (pids.empty()) Say("crash_report: no running process is named %s\n", name);
  for (DWORD pid : pids) {
    if (!DebugActiveProcess(pid)) {
      Say("crash_report: cannot attach to process %lu (error %lu)\n", static_cast<unsigned long>(pid), GetLastError());
      continue;
    }
    DebugSetProcessKillOnExit(FALSE);
    g_threads.clear();
    g_modules.clear();
    DEBUG_EVENT ev;
    DWORD breaker = 0;
    while (WaitForDebugEvent(&ev, 60000)) {
      if (ev.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) {
        g_process = ev.u.CreateProcessInfo.hProcess;
        g_threads[ev.dwThreadId] = ev.u.CreateProcessInfo.hThread;
        if (ev.u.CreateProcessInfo.hFile) CloseHandle(ev.u.CreateProcessInfo.hFile);
        AddModule(reinterpret_cast<ULONG_PTR>(ev.u.CreateProcessInfo.lpBaseOfImage));
      } else if (ev.dwDebugEventCode == CREATE_THREAD_DEBUG_EVENT) {
        g_threads[ev.dwThreadId] = ev.u.CreateThread.hThread;
      } else if (ev.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) {
        if (ev.u.LoadDll.hFile) CloseHandle(ev.u.LoadDll.hFile);
        AddModule(reinterpret_cast<ULONG_PTR>(ev.u.LoadDll.lpBaseOfDll));
      } else if (ev.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                 ev.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT) {
        breaker = ev.dwThreadId;  // the attach break: every thread is stopped now
        break;
      }
      ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
    }
    char image[MAX_PATH] = "?";
    GetModuleFileNameExA(g_process, nullptr, image, sizeof image);
    Say("crash_report: process %lu (%s) still runs; its threads:\n", static_cast<unsigned long>(pid), image);
    for (auto& t : g_threads) {
      if (t.first == breaker) continue;
      Say("crash_report: thread %lu\n", static_cast<unsigned long>(t.first));
      DumpThread(t.first);
    }
    if (breaker) ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
    DebugActiveProcessStop(pid);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: crash_report <pid> <event>  |  crash_report --hung <program.exe>\n");
    return 2;
  }
  DWORD pid = strtoul(argv[1], nullptr, 10);
  HANDLE attached = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(strtoull(argv[2], nullptr, 10)));
  if (const char* log = getenv("TOLVRIK_CRASH_LOG")) {
    std::string path = log;
    if (!path.empty() && path[0] == '/') {  // a Linux path: through drive Z:
      std::replace(path.begin(), path.end(), '/', '\\');
      path = "Z:" + path;
    }
    g_log = fopen(path.c_str(), "a");
  }
  if (strcmp(argv[1], "--hung") == 0) return DumpHung(argv[2]);
  if (!DebugActiveProcess(pid)) {
    Say("crash_report: cannot attach to process %lu (error %lu)\n", static_cast<unsigned long>(pid), GetLastError());
    if (attached) SetEvent(attached);
    return 1;
  }
  Say("crash_report: attached to process %lu\n", static_cast<unsigned long>(pid));
  bool released = false, reported = false;
  DWORD waitMs = 120000;  // once released, the exception returns as unhandled at once
  for (;;) {
    DEBUG_EVENT ev;
    if (!WaitForDebugEvent(&ev, waitMs)) {
      Say("crash_report: no unhandled exception came back from process %lu; ending it\n", static_cast<unsigned long>(pid));
      if (g_process) TerminateProcess(g_process, 0xC0000005);
      if (attached && !released) SetEvent(attached);
      waitMs = 30000;
      if (reported) return 1;
      reported = true;
      continue;
    }
    DWORD status = DBG_CONTINUE;
    switch (ev.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        g_process = ev.u.CreateProcessInfo.hProcess;
        g_threads[ev.dwThreadId] = ev.u.CreateProcessInfo.hThread;
        if (ev.u.CreateProcessInfo.hFile) CloseHandle(ev.u.CreateProcessInfo.hFile);
        AddModule(reinterpret_cast<ULONG_PTR>(ev.u.CreateProcessInfo.lpBaseOfImage));
        break;
      case CREATE_THREAD_DEBUG_EVENT:
        g_threads[ev.dwThreadId] = ev.u.CreateThread.hThread;
        break;
      case EXIT_THREAD_DEBUG_EVENT:
        g_threads.erase(ev.dwThreadId);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (ev.u.LoadDll.hFile) CloseHandle(ev.u.LoadDll.hFile);
        AddModule(reinterpret_cast<ULONG_PTR>(ev.u.LoadDll.lpBaseOfDll));
        break;
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& rec = ev.u.Exception.ExceptionRecord;
        if (!released && rec.ExceptionCode == EXCEPTION_BREAKPOINT) {
          // The attach break: from here on the crashed thread may go on and raise again.
          released = true;
          SetEvent(attached);
          break;
        }
        if (ev.u.Exception.dwFirstChance) {
          status = DBG_EXCEPTION_NOT_HANDLED;  // the program's own handlers come first
          break;
        }
        // Unhandled a second time: reported, then left unhandled, so the process ends itself
        // with the exception code as its exit code.
        if (!reported) {
          reported = true;
          Report(ev);
        }
        status = DBG_EXCEPTION_NOT_HANDLED;
        waitMs = 30000;
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT:
        Say("crash_report: process %lu ended (exit code 0x%08lX)\n", static_cast<unsigned long>(pid),
            static_cast<unsigned long>(ev.u.ExitProcess.dwExitCode));
        ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
        return 0;
      default:
        break;
    }
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
  }
}
