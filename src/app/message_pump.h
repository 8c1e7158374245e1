// Waiting without freezing the thread's windows.
#pragma once

// Waits count units (0 ms, 1 s, 2 min, 3 h; any other unit is that many ms per count),
// dispatching the thread's window messages meanwhile. A quit message stays queued.
bool DelayWithMessagePump(int count, int unit = 0);

// Dispatches the thread's pending messages once, leaving a quit message in the queue.
void PumpPendingMessages();
