// Our GB2312 cells against this machine's iconv (GB2312 <-> UTF-8), cell by cell, both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/gb2312.h"
#include "engine_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace dltest {
namespace {

TEST(Gb2312Table, EveryCellAsIconvHasIt) {
  std::string dir = testing_paths::ScratchDir("gb2312_table");
  // Every two-byte cell of the EUC-CN range, one per line; iconv -c leaves a line empty for a
  // cell GB2312 does not hold.
  std::vector<std::string> cells;
  std::string input;
  for (int lead = 0xA1; lead <= 0xFE; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      cells.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      input += cells.back() + "\n";
    }
  }
  ASSERT_TRUE(testing_paths::WriteFileBytes(dir + "\\cells.txt", input));
  ASSERT_EQ(e2e::RunUnix("/usr/bin/iconv -c -f GB2312 -t UTF-8 " + e2e::WinToUnix(dir + "\\cells.txt") + " > " +
                    e2e::WinToUnix(dir + "\\utf8.txt")),
            0);
  std::string out = testing_paths::ReadFileBytes(dir + "\\utf8.txt");
  std::vector<std::string> lines;
  for (size_t pos = 0, nl; (nl = out.find('\n', pos)) != std::string::npos; pos = nl + 1)
    lines.push_back(out.substr(pos, nl - pos));
  ASSERT_EQ(lines.size(), cells.size());

  int held = 0;
  std::string differ;
  for (size_t i = 0; i < cells.size(); ++i) {
    std::string utf8, back;
    bool ours = download::Gb2312ToUtf8(cells[i], utf8);
    bool theirs = !lines[i].empty();
    held += theirs;
    bool same = ours == theirs && (!theirs || (utf8 == lines[i] && download::Utf8ToGb2312(lines[i], back) &&
                                               back == cells[i]));
    if (!same) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X%02X ", static_cast<unsigned char>(cells[i][0]),
                    static_cast<unsigned char>(cells[i][1]));
      differ += hex;
    }
  }
  EXPECT_EQ(held, 7445) << "GB2312's cells as iconv has them";
  EXPECT_EQ(differ, "") << "cells where we differ from iconv";
}

}  // namespace
}  // namespace dltest
