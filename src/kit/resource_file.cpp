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
}  // namespace

std::string ResourceBytes(std::string_view name) {
  std::string n(name);
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC r = FindResourceA(module, n.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL g = r ? LoadResource(module, r) : nullptr;
  auto* data = static_cast<const BYTE*>(g ? LockResource(g) : nullptr);
  DWORD size = r ? SizeofResource(module, r) : 0;
  if (!data || size == 0) return std::string();
  // Read from the program file: the image's pages of the resource are never touched, and
  // the bytes copied here are all the working set gains.
  DWORD offset = 0, got = 0;
  std::string bytes(size, '\0');
  if (FileOffsetOf(module, data, size, offset)) {
    HANDLE in = OpenProgramFileAt(module, offset);
    if (in != INVALID_HANDLE_VALUE) {
      bool ok = ReadFile(in, bytes.data(), size, &got, nullptr) && got == size;
      CloseHandle(in);
      if (ok) return bytes;
    }
  }
  return std::string(reinterpret_cast<const char*>(data), size);
}

ResourceCopy CopyResourceToFile(const char* name, const std::string& path) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC r = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL g = r ? LoadResource(module, r) : nullptr;
  auto* data = static_cast<const BYTE*>(g ? LockResource(g) : nullptr);
  DWORD size = r ? SizeofResource(module, r) : 0;
  if (!data || size == 0) return ResourceCopy::Missing;
  HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return ResourceCopy::NotWritten;
  DWORD offset = 0, put = 0;
  bool ok = FileOffsetOf(module, data, size, offset) && CopyFromProgramFile(module, offset, size, out);
  if (!ok) {
    // The program file cannot be read: write from the loaded image instead.
    SetFilePointer(out, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(out);
    ok = WriteFile(out, data, size, &put, nullptr) && put == size;
  }
  CloseHandle(out);
  return ok ? ResourceCopy::Written : ResourceCopy::NotWritten;
}

}  // namespace kit
