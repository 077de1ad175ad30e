// rpg-tool: the editor's batch companion. Parses the global options, finds
// the command and runs it; every command lives in its own cmd_*.cpp.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Command.h"
#include "Help.h"
#include "RecordErrors.h"
#include "UnitDivers.h"

namespace {

int Fail(const std::string& message, int code = ExitUsage)
{
    std::fprintf(stderr, "rpg-tool: %s\n", message.c_str());
    return code;
}

bool IsHelp(const std::string& Arg)
{
    return Arg == "--help" || Arg == "-h";
}

// The command named by the first one or two words of Words; Used is set to
// the number of words its name takes. Raises TToolError for an unknown name;
// null when Words asks for the help of a group ("zip --help").
const TCommand* FindCommand(const std::vector<std::string>& Words, size_t& Used)
{
    bool isGroup = false;
    for (const TCommand& c : Commands()) {
        const size_t space = c.Name.find(' ');
        if (space == std::string::npos) {
            if (Words[0] == c.Name) {
                Used = 1;
                return &c;
            }
        } else if (Words[0] == c.Name.substr(0, space)) {
            isGroup = true;
            if (Words.size() > 1 && Words[1] == c.Name.substr(space + 1)) {
                Used = 2;
                return &c;
            }
        }
    }
    if (!isGroup)
        throw TToolError{"unknown command " + Words[0] + " (try rpg-tool --help)"};
    if (Words.size() < 2)
        throw TToolError{Words[0] + " needs a command (try rpg-tool " + Words[0] + " --help)"};
    if (IsHelp(Words[1]))
        return nullptr;
    throw TToolError{"unknown command " + Words[0] + " " + Words[1] + " (try rpg-tool " + Words[0] + " --help)"};
}

int Run(const std::vector<std::string>& Arguments)
{
    const TArgs global(GlobalOptions(), Arguments, true);
    if (global.HelpRequested()) {
        std::fputs(ToolHelp().c_str(), stdout);
        return ExitOk;
    }
    if (global.IsSet("version")) {
        std::printf("rpg-tool %s\n", RPG_VERSION);
        return ExitOk;
    }
    if (global.IsSet("man")) {
        std::fputs(ManPage().c_str(), stdout);
        return ExitOk;
    }
    if (global.IsSet("archive"))
        ArchiveFileName = global.Value("archive");
    const std::vector<std::string>& words = global.Files();
    if (words.empty())
        throw TToolError{"no command given (try rpg-tool --help)"};

    size_t used = 0;
    const TCommand* command = FindCommand(words, used);
    if (!command) {
        std::fputs(GroupHelp(words[0]).c_str(), stdout);
        return ExitOk;
    }
    const TArgs args(*command, std::vector<std::string>(words.begin() + long(used), words.end()));
    if (args.HelpRequested()) {
        std::fputs(CommandHelp(*command).c_str(), stdout);
        return ExitOk;
    }
    return command->Run(args);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const TToolError& e) {
        return Fail(e.Message, e.Code);
    } catch (const ERecordError& e) {
        return Fail(e.what(), ExitMalformed);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
