// rpg-tool check FILE.sco: a whole scenario checked, one finding a line.

#include <string>
#include <vector>

#include "Command.h"
#include "JsonWriter.h"
#include "Output.h"
#include "ScenarioLoad.h"
#include "UnitScene.h"

namespace {

constexpr int ExitErrorsFound = 1;

const char* UnitName(TFindingUnit Unit)
{
    switch (Unit) {
    case TFindingUnit::Cell:
        return "cell";
    case TFindingUnit::Step:
        return "step";
    case TFindingUnit::Pixel:
        return "pixel";
    case TFindingUnit::None:
        break;
    }
    return "none";
}

const char* SeverityName(TFindingSeverity Severity)
{
    return Severity == TFindingSeverity::Error ? "error" : "warning";
}

int RunCheck(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(1, "check needs one FILE.sco");
    AddInput(files[0]);
    TObjetScenario scenario;
    LoadScenarioOrExit(scenario, files[0]);
    std::vector<std::string> read;
    const std::vector<TFinding> findings = CheckScenario(scenario, &read);
    for (const std::string& file : read)
        AddInput(file);

    std::string lines;
    TJsonWriter j;
    for (const TFinding& f : findings) {
        j.Clear();
        j.BeginObject().Key("severity").Utf8(SeverityName(FindingSeverity(f.Kind)));
        j.Key("code").Utf8(FindingCode(f.Kind));
        j.Key("scene").Int(f.Scene).Key("x").Int(f.X).Key("y").Int(f.Y).Key("unit").Utf8(UnitName(f.Unit));
        j.Key("message").String(f.Message).EndObject();
        lines += j.Text();
        lines += '\n';
    }
    PrintStdout(lines);
    return HasErrors(findings) ? ExitErrorsFound : ExitOk;
}

// The description with the codes of the findings, from the checker's own list.
std::string CheckDescription()
{
    std::string errors, warnings;
    for (TFindingKind kind : FindingKinds()) {
        std::string& list = FindingSeverity(kind) == TFindingSeverity::Error ? errors : warnings;
        list += list.empty() ? "" : ", ";
        list += FindingCode(kind);
    }
    return "Loads the scenario and each scene's decors library with its graphics (looked up as render does: the "
           "current folder, then the folder of the scenario file; a library named by several scenes is read once) "
           "and checks the whole scenario. Music, ambiance and sound files are looked up the same way, then in the "
           "--archive when one is given.\n\n"
           "Prints one JSON object per finding, one a line: {\"severity\": \"error\" or \"warning\", \"code\": s, "
           "\"scene\": n, \"x\": n, \"y\": n, \"unit\": \"cell\", \"step\", \"pixel\" or \"none\", \"message\": s}. "
           "scene counts from 0, -1 for the scenario as a whole; the message is French. Findings come by scene, then "
           "kind, then position (row, then column), so that two runs can be compared line by line.\n\n"
           "Errors: " + errors + ".\n\nWarnings: " + warnings + ".";
}

TCommandRegistration registration({
    "check", "FILE.sco", "checks a whole scenario, its libraries and sound files; one JSON line per finding",
    CheckDescription(),
    {},
    {{0, "no error was found (warnings allowed)"},
     {ExitErrorsFound, "at least one error was found"},
     {2, "bad arguments, or the file cannot be read"},
     {3, "the file is not a scenario (its TYPE is not SCENARIO)"},
     {4, "the scenario is malformed or cut short"}},
    RunCheck});

} // namespace
