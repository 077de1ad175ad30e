#pragma once
// Loading a decors library for a command, with its graphics, as a scene does.

#include <string>

class TDecorsContainer;

// Loads FileName into Library and links the atoms to their sprites; raises
// TToolError with exit 2 when the file cannot be opened, 4 when it is cut
// short or malformed.
void LoadLibraryOrExit(TDecorsContainer& Library, const std::string& FileName);
