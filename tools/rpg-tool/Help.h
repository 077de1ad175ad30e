#pragma once
// The help texts and the manual page of rpg-tool, made from the command table
// and the global options, so that what --help shows and what is parsed are
// declared once.

#include <string>

#include "Command.h"

// The options that come before the command, as main parses them.
const TCommand& GlobalOptions();

// rpg-tool --help: usage, global options, the commands and the conventions.
std::string ToolHelp();
// rpg-tool COMMAND --help: usage, description, options with defaults, exit statuses.
std::string CommandHelp(const TCommand& Command);
// rpg-tool GROUP --help for a word that starts two-word commands ("zip"):
// the commands of the group.
std::string GroupHelp(const std::string& Group);
// The manual page rpg-tool(1) in roff, with every command.
std::string ManPage();
