// rpg-tool: the editor's batch companion. Parses the global options, finds
// the command and runs it; every command lives in its own cmd_*.cpp.

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Command.h"
#include "Help.h"
#include "Messages.h"
#include "Output.h"
#include "RecordErrors.h"
#include "ScenarioLoad.h"
#include "UnitDivers.h"

namespace {

int Fail(const std::string& Line, int Code)
{
    std::fprintf(stderr, "%s\n", Line.c_str());
    return Code;
}

int Fail(const TToolError& Error)
{
    return Fail(ErrorLine(Error), Error.Code);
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
        PrintStdout(ToolHelp());
        return ExitOk;
    }
    if (global.IsSet("version")) {
        PrintStdout("rpg-tool " RPG_VERSION "\n");
        return ExitOk;
    }
    if (global.IsSet("man")) {
        PrintStdout(ManPage());
        return ExitOk;
    }
    if (global.IsSet("archive")) {
        ArchiveFileName = global.Value("archive");
        AddInput(ArchiveFileName);
    }
    const std::vector<std::string>& words = global.Files();
    if (words.empty())
        throw TToolError{"no command given (try rpg-tool --help)"};

    size_t used = 0;
    const TCommand* command = FindCommand(words, used);
    if (!command) {
        PrintStdout(GroupHelp(words[0]));
        return ExitOk;
    }
    const TArgs args(*command, std::vector<std::string>(words.begin() + long(used), words.end()));
    if (args.HelpRequested()) {
        PrintStdout(CommandHelp(*command));
        return ExitOk;
    }
    return command->Run(args);
}

} // namespace

int main(int argc, char** argv)
{
    int status = ExitOk;
    try {
        status = Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const TToolError& e) {
        status = Fail(e);
    } catch (const ERecordError& e) {
        status = Fail(ErrorLine(e), ExitCodeOf(e));
    } catch (const std::bad_alloc&) {
        status = Fail(TToolError{"not enough memory", ExitUsage, MainInput()});
    } catch (const std::exception& e) {
        status = Fail(TToolError{e.what(), ExitUsage, MainInput()});
    }
    // What is still buffered for standard output can fail too, at exit.
    std::string error;
    if (!FinishStdout(error))
        status = Fail(TToolError{error});
    return status;
}
