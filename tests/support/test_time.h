// Upper bounds of test waits, stretched where everything runs slower: TOLVRIK_TIME_SCALE
// (a factor, default 1) is set by the scripts that run the suite under full-system emulation.
// Only bounds are stretched: a wait still ends as soon as what it waits for has happened.
#pragma once

namespace testing_paths {

int TestTimeoutMs(int ms);
// The factor itself, for fixtures whose size must outlast a slower observer (more files to
// copy, a slower site), so that what a test asserts holds at that pace too.
double TimeScale();

}  // namespace testing_paths
