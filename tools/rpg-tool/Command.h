#pragma once
// The command table of rpg-tool. A command file defines its entry point and
// registers it with a static TCommandRegistration.

#include <string>
#include <vector>

// Exit codes shared by the commands.
enum TExitCode {
    ExitOk = 0,
    ExitUsage = 2,     // bad arguments, unreadable file, file of the wrong kind
    ExitNotScenario = 3,
    ExitMalformed = 4,
};

// Thrown for a usage or file error; main prints "rpg-tool: <message>" and exits 2.
struct TToolError {
    std::string Message;
    int Code = ExitUsage;
};

struct TCommand {
    std::string Name;          // "records", or "zip list" for a two-word command
    std::string Usage;         // printed by --help
    int (*Run)(const std::vector<std::string>& Args); // arguments after the command name
};

struct TCommandRegistration {
    explicit TCommandRegistration(TCommand Command);
};

const std::vector<TCommand>& Commands();

// Argument helpers: options of the form "--name VALUE".
class TArgs {
public:
    explicit TArgs(const std::vector<std::string>& args) : FArgs(args) {}
    // Takes "--name VALUE" out of the arguments; false when absent.
    bool Option(const std::string& name, std::string& value);
    // Takes a flag without value out of the arguments.
    bool Flag(const std::string& name);
    // The remaining positional arguments; an unknown option is an error.
    std::vector<std::string> Positional();

private:
    std::vector<std::string> FArgs;
};

// Parses a decimal or 0x hexadecimal integer, or raises TToolError naming what.
long long ParseInteger(const std::string& text, const std::string& what);
// Parses "A<sep>B..." into count integers.
std::vector<long long> ParseIntegers(const std::string& text, char separator, size_t count, const std::string& what);
