// What a deployment checks before it writes anything, and the command line it then writes.
#pragma once
#include <string>

enum class DeployKind { Reinstall, Backup, Restore };

struct DeployPlan {
  std::string line;     // the Ghost command line, built from the checked numbers
  std::string refusal;  // non-empty: why the deployment must not run (shown to the user)
};

// Queries each partition the line names once, in the line's order, checks them and builds
// the line from those same numbers, so nothing that changes meanwhile can reach the line.
DeployPlan PlanDeployment(DeployKind kind, const std::string& imagePath);
