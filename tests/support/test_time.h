// Upper bounds of test waits, stretched where everything runs slower: TOLVRIK_TIME_SCALE
// (a factor, default 1) is set by the scripts that run the suite under full-system emulation.
// Only bounds are stretched: a wait still ends as soon as what it waits for has happened.
#pragma once

namespace testing_paths {

int TestTimeoutMs(int ms);

}  // namespace testing_paths
