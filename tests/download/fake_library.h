// A stand-in for the download library inside the test process: records what the client
// hands over and answers with what a test sets.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "download/task_records.h"

namespace fake {

struct State {
  std::string lastRecord;                   // the TaskParams bytes of the last call
  std::string lastCall;                     // "XL_CreateTask", ...
  std::u16string byUrl[3];                  // XL_CreateTaskByURL's three texts in call order
  bool byUrlNull[3] = {};
  std::int32_t byUrlFlag = 0;
  bool parseInputNull = false;
  std::int32_t parseSize = 0;
  std::u16string parseAnswer;               // written to the buffer when not empty
  xl::TaskInfo info = {};                   // what a query fills
  std::int32_t queryResult = 1;
  std::int32_t intArgs[2] = {};
  std::map<std::string, int> lookups;       // how often each function was looked up
  int calls = 0;                            // how many functions were called
};

State& S();
// Installs the fake for the client and forgets earlier lookups and records.
void Install();

}  // namespace fake
