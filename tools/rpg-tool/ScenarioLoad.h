#pragma once
// Loading a scenario for a command, as the editor's Open does.

#include <string>

class TObjetScenario;

// Loads FileName into scenario; raises TToolError with exit 2 when it cannot
// be opened, 3 when it is not a scenario, 4 when it is malformed.
void LoadScenarioOrExit(TObjetScenario& scenario, const std::string& FileName);
