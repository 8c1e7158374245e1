// Restarting the machine. With TOLVRIK_RECORD_ONLY=1 the requests are traced, not made.
#pragma once

// Enables the shutdown privilege of this process; failures are silent.
void EnableShutdownPrivilege();
// A plain reboot request, after enabling the privilege.
void RebootMachine();
// The framework's forced restart: reboot with force, only when the privilege could be enabled.
void ForcedRestart();
// The deployment's restart: the forced one, then the plain one. False when Windows refused both.
bool RequestRestarts();
// Starts "shutdown -r -s" with its window shown, without waiting for it.
void StartShutdownCommand();
