// Every thread computes doubles at 53-bit x87 precision, so the i686 product rounds as SSE
// arithmetic does. Windows starts threads that way, but the C runtime resets the unit in
// the main thread and in each new thread; a runtime reset to 64-bit precision would undo it.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace {
unsigned short ControlWord() {
  unsigned short cw = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}

DWORD WINAPI ReadControlWord(LPVOID out) {
  *static_cast<unsigned short*>(out) = ControlWord();
  return 0;
}

// Precision control is bits 8-9 (2: 53 bits), rounding bits 10-11 (0: to nearest),
// exception masks bits 0-5 (all set).
void ExpectDoublePrecision(unsigned short cw, const char* where) {
  EXPECT_EQ(cw & 0x0F3F, 0x023F) << where << ": control word 0x" << std::hex << cw;
}
}  // namespace

TEST(X87State, EveryThreadComputesAtDoublePrecision) {
  ExpectDoublePrecision(ControlWord(), "main thread");

  unsigned short fromStdThread = 0;
  std::thread([&] { fromStdThread = ControlWord(); }).join();
  ExpectDoublePrecision(fromStdThread, "std::thread");

  unsigned short fromCreateThread = 0;
  HANDLE h = CreateThread(nullptr, 0, ReadControlWord, &fromCreateThread, 0, nullptr);
  ASSERT_NE(h, nullptr);
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  ExpectDoublePrecision(fromCreateThread, "CreateThread");
}
