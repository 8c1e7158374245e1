// The part of a Windows command line after the program name, kept byte for byte.
#pragma once
#include <string>

namespace bootlib {

// "prog  /a  b" -> "  /a  b"; "\"C:\\x y\\prog.exe\" /a" -> " /a". A GBK trail byte is never
// a blank or a quote, so the bytes can be scanned one by one.
inline std::string CommandTail(const char* commandLine) {
  const char* p = commandLine;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  return p;
}

}  // namespace bootlib
