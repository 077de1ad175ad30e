#pragma once
// The wording of rpg-tool's error lines, in one place: every error about a
// file reads "rpg-tool: FILE: reason", FILE as the command line named it
// (never a temporary file), the reason in a few words with the system's
// message kept.

#include <string>

class ERecordError;
struct TToolError;

// Why the core refused: "cut short or damaged: ...", "cannot read: Is a
// directory", "not enough memory"..., without the file's name.
std::string ReasonOf(const ERecordError& Error);
// The error to raise for Error about File, with exit status Code.
TToolError FileError(const std::string& File, const ERecordError& Error, int Code);
// The line main prints for Error: "rpg-tool: FILE: message".
std::string ErrorLine(const TToolError& Error);
// The same for an error of the core that reached main unhandled.
std::string ErrorLine(const ERecordError& Error);

// The file the command is about, named in errors that concern no file in
// particular (running out of memory): the first input recorded.
const std::string& MainInput();
void SetMainInput(const std::string& File);
