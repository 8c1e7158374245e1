// The Windows calls of the web client whose arguments tests observe; they point at the real
// functions unless a test replaces them.
#pragma once
#include <windows.h>
#include <wininet.h>

namespace web_seams {

using InternetOpenFn = HINTERNET(WINAPI*)(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR bypass, DWORD flags);
using InternetConnectFn = HINTERNET(WINAPI*)(HINTERNET internet, LPCSTR host, INTERNET_PORT port, LPCSTR user,
                                             LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context);
using LCMapStringFn = int(WINAPI*)(LCID locale, DWORD flags, LPCSTR src, int srcLen, LPSTR dest, int destLen);

extern InternetOpenFn internetOpen;
extern InternetConnectFn internetConnect;
extern LCMapStringFn lcMapString;

}  // namespace web_seams
