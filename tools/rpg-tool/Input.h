#pragma once
// Where rpg-tool's commands read: a file named on the command line, or
// standard input for "-".

#include <string>

// The whole content of FileName, "-" meaning standard input; raises
// TToolError naming the file when it cannot be read.
std::string ReadInputText(const std::string& FileName);
// Lets the core's loaders (scenario, library, records) read "-" as standard
// input: its bytes are read once and given to the record module under that
// name. Nothing for any other name.
void GiveStandardInput(const std::string& FileName);
// The name errors give to FileName: "standard input" for "-".
std::string Shown(const std::string& FileName);
