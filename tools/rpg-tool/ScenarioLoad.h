#pragma once
// Loading a scenario for a command, as the editor's Open does.

#include <string>

class ERecordError;
class TObjetScenario;

// The exit code of a command stopped by Error: 4 for data cut short or
// damaged, 2 for a file that cannot be read or written.
int ExitCodeOf(const ERecordError& Error);
// Raises TToolError (exit 2) saying why FileName could not be opened, when it
// could not: missing on disk and in the archive, or an archive entry refused.
void ThrowIfCannotOpen(const std::string& FileName);

// Loads FileName into scenario; raises TToolError with exit 2 when it cannot
// be opened, 3 when it is not a scenario, 4 when it is malformed.
void LoadScenarioOrExit(TObjetScenario& scenario, const std::string& FileName);
