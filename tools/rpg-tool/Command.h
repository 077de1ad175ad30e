#pragma once
// The command table of rpg-tool. A command file declares each of its commands
// once (synopsis, description, options with their defaults and help, exit
// statuses) and registers it with a static TCommandRegistration; the same
// declaration drives the parsing, COMMAND --help and the manual page:
//
//   int RunShow(const TArgs& Args)
//   {
//       const std::vector<std::string>& files = Args.Files(1, "show needs one FILE.dec");
//       AddInput(files[0]);                        // Output.h: no output may replace it
//       const long long n = ParseInteger(Args.Value("count"), "--count");
//       ...
//       PrintStdout(text);                         // checked writes to standard output
//       return ExitOk;
//   }
//   TCommandRegistration registration({
//       "show", "FILE.dec [--count N]", "one line for rpg-tool --help",
//       "Paragraphs for show --help and the manual page.\n\nA second paragraph.",
//       {{"count", "N", "what --count does", "1"}},   // name, value name, help, default
//       {{0, "when it exits 0"}, {2, "when it exits 2"}},
//       RunShow});

#include <map>
#include <utility>
#include <string>
#include <vector>

// Exit codes shared by the commands.
enum TExitCode {
    ExitOk = 0,
    ExitUsage = 2,     // bad arguments, unreadable file, file of the wrong kind
    ExitNotScenario = 3,
    ExitMalformed = 4,
};

// Thrown for a usage or file error; main prints "rpg-tool: FILE: <message>"
// (without "FILE: " when no file is concerned) and exits with Code.
struct TToolError {
    TToolError(std::string Message, int Code = ExitUsage, std::string File = {})
        : Message(std::move(Message)), Code(Code), File(std::move(File))
    {
    }
    std::string Message;
    int Code;
    std::string File;
};

// One option of a command: "--name VALUE", or "-n VALUE" for a one-letter name.
struct TOption {
    std::string Name;      // "scene", or "o" for -o
    std::string ValueName; // "N"; empty for a flag
    std::string Help;
    std::string Default;   // the value when the option is absent, shown by --help when not empty
};

struct TExitStatus {
    int Code;
    std::string Meaning;
};

class TArgs;

struct TCommand {
    std::string Name;        // "records", or "zip list" for a two-word command
    std::string Synopsis;    // what follows the name in a usage line
    std::string Summary;     // one line for rpg-tool --help
    std::string Description; // paragraphs separated by blank lines
    std::vector<TOption> Options;
    std::vector<TExitStatus> ExitStatuses;
    int (*Run)(const TArgs& Args);
};

struct TCommandRegistration {
    explicit TCommandRegistration(TCommand Command);
};

// Every registered command, sorted by name.
const std::vector<TCommand>& Commands();

// The arguments of one command run, parsed against its declaration.
class TArgs {
public:
    // Parses Arguments (those after the command's name); raises TToolError
    // for an unknown option or a missing value. With OptionsBeforeFilesOnly,
    // everything from the first argument that is not an option on is a file.
    TArgs(const TCommand& Command, const std::vector<std::string>& Arguments, bool OptionsBeforeFilesOnly = false);

    // True when the option was given.
    bool IsSet(const std::string& Name) const;
    // The option's last value, or its declared default when it was not given.
    std::string Value(const std::string& Name) const;
    // The arguments that are not options, in order.
    const std::vector<std::string>& Files() const { return FFiles; }
    // The same, after checking there are exactly Count; raises TToolError(Usage) otherwise.
    const std::vector<std::string>& Files(size_t Count, const std::string& Usage) const;
    bool HelpRequested() const { return FHelp; }

private:
    const TCommand& FCommand;
    std::map<std::string, std::string> FValues;
    std::vector<std::string> FFiles;
    bool FHelp = false;
};

// Parses a decimal or 0x hexadecimal integer, or raises TToolError naming what.
long long ParseInteger(const std::string& text, const std::string& what);
// Parses "A<sep>B..." into count integers.
std::vector<long long> ParseIntegers(const std::string& text, char separator, size_t count, const std::string& what);
