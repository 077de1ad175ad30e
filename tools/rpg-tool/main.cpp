// rpg-tool: the editor's batch companion. Parses the global options, finds
// the command and runs it; every command lives in its own cmd_*.cpp.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Command.h"
#include "RecordErrors.h"
#include "UnitDivers.h"

namespace {

void PrintHelp()
{
    std::printf("Usage: rpg-tool [--archive ZIP] COMMAND [ARGS...]\n"
                "       rpg-tool --help | --version | COMMAND --help\n\n"
                "Reads and checks scenario files, decors library files and ZIP archives.\n\n"
                "Global options:\n"
                "  --archive ZIP  look up data files missing on disk inside this ZIP archive\n\n"
                "Commands:\n");
    for (const TCommand& c : Commands())
        std::printf("  %s\n", c.Usage.substr(0, c.Usage.find('\n')).c_str());
}

int Fail(const std::string& message, int code = ExitUsage)
{
    std::fprintf(stderr, "rpg-tool: %s\n", message.c_str());
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    while (i < args.size() && args[i].size() > 1 && args[i][0] == '-') {
        if (args[i] == "--help" || args[i] == "-h") {
            PrintHelp();
            return ExitOk;
        }
        if (args[i] == "--version") {
            std::printf("rpg-tool %s\n", RPG_VERSION);
            return ExitOk;
        }
        if (args[i] == "--archive") {
            if (i + 1 >= args.size())
                return Fail("option --archive needs a value");
            ArchiveFileName = args[i + 1];
            i += 2;
            continue;
        }
        return Fail("unknown option " + args[i]);
    }
    if (i >= args.size())
        return Fail("no command given (try rpg-tool --help)");

    const TCommand* command = nullptr;
    size_t words = 0;
    for (const TCommand& c : Commands()) {
        const size_t space = c.Name.find(' ');
        if (space == std::string::npos) {
            if (args[i] == c.Name && !command) {
                command = &c;
                words = 1;
            }
        } else if (i + 1 < args.size() && args[i] == c.Name.substr(0, space) && args[i + 1] == c.Name.substr(space + 1)) {
            command = &c;
            words = 2;
            break;
        }
    }
    if (!command) {
        std::string name = args[i];
        if (i + 1 < args.size() && args[i] == "zip")
            name += " " + args[i + 1];
        return Fail("unknown command " + name);
    }
    std::vector<std::string> rest(args.begin() + long(i + words), args.end());
    for (const std::string& a : rest) {
        if (a == "--help" || a == "-h") {
            std::printf("Usage: rpg-tool %s\n", command->Usage.c_str());
            return ExitOk;
        }
    }
    try {
        return command->Run(rest);
    } catch (const TToolError& e) {
        return Fail(e.Message, e.Code);
    } catch (const ERecordError& e) {
        return Fail(e.what(), ExitMalformed);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
