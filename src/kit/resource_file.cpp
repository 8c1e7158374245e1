#include "kit/resource_file.h"

#include <windows.h>

#include <vector>

namespace kit {
namespace {
// Where the resource data lies in the program file; false when it lies in no section.
bool FileOffsetOf(HMODULE module, const BYTE* data, DWORD size, DWORD& offset) {
  const BYTE* base = reinterpret_cast<const BYTE*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
  DWORD rva = static_cast<DWORD>(data - base);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
    if (rva >= s->VirtualAddress && rva - s->VirtualAddress + size <= s->SizeOfRawData) {
      offset = rva - s->VirtualAddress + s->PointerToRawData;
      return true;
    }
  }
  return false;
}

HANDLE OpenProgramFileAt(HMODULE module, DWORD offset) {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(module, self, sizeof self);
  if (n == 0 || n >= sizeof self) return INVALID_HANDLE_VALUE;
  HANDLE in = CreateFileA(self, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in != INVALID_HANDLE_VALUE && SetFilePointer(in, static_cast<LONG>(offset), nullptr, FILE_BEGIN) != offset) {
    CloseHandle(in);
    return INVALID_HANDLE_VALUE;
  }
  return in;
}

// Copies from the program file itself, so that the resource's pages of the loaded image
// are never touched and the carried megabytes stay out of the working set.
bool CopyFromProgramFile(HMODULE module, DWORD offset, DWORD size, HANDLE out) {
  HANDLE in = OpenProgramFileAt(module, offset);
  if (in == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  std::vector<char> buf(64 * 1024);
  for (DWORD left = size; ok && left > 0;) {
    DWORD want = left < buf.size() ? left : static_cast<DWORD>(buf.size()), got = 0, put = 0;
    ok = ReadFile(in, buf.data(), want, &got, nullptr) && got == want && WriteFile(out, buf.data(), got, &put, nullptr) &&
         put == got;
    left -= got;
  }
  CloseHandle(in);
  return ok;
}
// The named RCDATA resource in the loaded image; data is null when it is absent or empty.
struct RcData {
  HMODULE module = nullptr;
  const BYTE* data = nullptr;
  DWORD size = 0;
};

RcData FindRcData(const char* name) {
  RcData rc;
  rc.module = GetModuleHandleA(nullptr);
  HRSRC r = FindResourceA(rc.module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL g = r ? LoadResource(rc.module, r) : nullptr;
  rc.data = static_cast<const BYTE*>(g ? LockResource(g) : nullptr);
  rc.size = r ? SizeofResource(rc.module, r) : 0;
  if (rc.size == 0) rc.data = nullptr;
  return rc;
}
}  // namespace

std::string ResourceBytes(std::string_view name) {
  RcData rc = FindRcData(std::string(name).c_str());
  if (!rc.data) return std::string();
  // Read from the program file: the image's pages of the resource are never touched, and
  // the bytes copied here are all the working set gains.
  DWORD offset = 0, got = 0;
  std::string bytes(rc.size, '\0');
  if (FileOffsetOf(rc.module, rc.data, rc.size, offset)) {
    HANDLE in = OpenProgramFileAt(rc.module, offset);
    if (in != INVALID_HANDLE_VALUE) {
      bool ok = ReadFile(in, bytes.data(), rc.size, &got, nullptr) && got == rc.size;
      CloseHandle(in);
      if (ok) return bytes;
    }
  }
  return std::string(reinterpret_cast<const char*>(rc.data), rc.size);
}

ResourceCopy CopyResourceToFile(const char* name, const std::string& path) {
  RcData rc = FindRcData(name);
  if (!rc.data) return ResourceCopy::Missing;
  HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return ResourceCopy::NotWritten;
  DWORD offset = 0, put = 0;
  bool ok = FileOffsetOf(rc.module, rc.data, rc.size, offset) && CopyFromProgramFile(rc.module, offset, rc.size, out);
  if (!ok) {
    // The program file cannot be read: write from the loaded image instead.
    SetFilePointer(out, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(out);
    ok = WriteFile(out, rc.data, rc.size, &put, nullptr) && put == rc.size;
  }
  CloseHandle(out);
  return ok ? ResourceCopy::Written : ResourceCopy::NotWritten;
}

}  // namespace kit
