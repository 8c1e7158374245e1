// Stubs of handlers whose features are not built yet. Whoever builds a feature deletes its
// stubs here and defines the handlers in the feature's own file.
#include "app/handlers.h"
#include "kit/test_hooks.h"

void OnStartCheckClicked() { kit::TraceLine("pending OnStartCheckClicked"); }
void OnToolsTabClicked() { kit::TraceLine("pending OnToolsTabClicked"); }
