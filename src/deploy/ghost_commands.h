// The Ghost command lines of the three deployments. The Build functions query every number
// afresh, in the order the line names them, and write a failed query as -1; the Line
// functions take numbers a deployment has already queried and checked.
#pragma once
#include <cstddef>
#include <string>

// What the DOS after the restart can run. The boot image's DOS loads no code-page support, so
// its command interpreter has no double-byte table: it reads every byte 0x7C as a pipe and
// every 0x5C as a path separator, also when the byte is the second half of a GBK character
// (億 = 83 7C, 東 = 96 7C, 誠 = D5 5C). And it cuts a batch line longer than 127 bytes at 127
// before it runs it (a program's command tail holds 126 at most), so a longer Ghost line loses
// its end: the destination, -sure or -rb.
inline constexpr size_t kDosLineMax = 127;

// True when `text` can stand as it is in an unquoted operand of a Ghost command line: it is
// well-formed GBK (every byte from 0x80 on is a lead byte 0x81-0xFE followed by a trail byte
// 0x40-0x7E or 0x80-0xFE), no trail byte is 0x5C or 0x7C (see above), and it holds no control
// character and none of the characters that cut or change the operand: blank , = | & < > ^ %
// and the double quote. A lead byte that is not followed by a trail byte could hide the byte
// after it, so it is refused.
bool FitsGhostOperand(const std::string& text);
// The first double-byte character of `text` that DOS would split (its trail byte is 0x5C or
// 0x7C), or empty when there is none.
std::string FirstCharacterDosSplits(const std::string& text);
// True when DOS runs `line` whole.
bool FitsDosLine(const std::string& line);
// Why a line that DOS would cut is refused: what is too long, the line's length, the limit.
std::string GhostLineTooLongText(const char* whatIsTooLong, size_t lineLength);

// A partition as Ghost names it: disk number (from 1) and partition number.
struct GhostPartition {
  int disk = -1;
  int partition = -1;
};

// Loads DataDirectory\<SelectedSection>.gho onto the system partition of disk 1.
std::string BuildReinstallGhostCommand();
// Dumps the system partition into DataDirectory\qrx.gho.
std::string BuildSystemBackupGhostCommand();
// Loads the image at `imagePath` (put in as it stands) onto the system partition.
std::string BuildSystemRestoreGhostCommand(const std::string& imagePath);

std::string ReinstallGhostLine(GhostPartition data, const std::string& dataDirectory, const std::string& section,
                               int systemPartition);
std::string SystemBackupGhostLine(GhostPartition system, GhostPartition data, const std::string& dataDirectory);
std::string SystemRestoreGhostLine(GhostPartition image, const std::string& imagePath, GhostPartition system);
