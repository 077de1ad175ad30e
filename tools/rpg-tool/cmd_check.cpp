// rpg-tool check FILE.sco: a whole scenario checked, one finding a line.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CodePage1252.h"
#include "Command.h"
#include "Input.h"
#include "JsonWriter.h"
#include "Messages.h"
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

// The findings that --strict turns into a failure: a file the check needs
// and could not read, so that what depends on it went unchecked.
bool MissingInput(TFindingKind Kind)
{
    return Kind == TFindingKind::MissingLibrary || Kind == TFindingKind::MalformedLibrary ||
           Kind == TFindingKind::SpriteError || Kind == TFindingKind::TextureError ||
           Kind == TFindingKind::MissingMusic || Kind == TFindingKind::MissingAmbiance;
}

int RunCheck(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files();
    if (files.empty())
        throw TToolError{"check needs one FILE.sco or more"};
    const bool strict = args.IsSet("strict");
    for (const std::string& file : files)
        AddInput(file);
    // Each file is checked on its own: one that cannot be read is told and
    // the others are still checked; the exit status is the worst.
    int status = ExitOk;
    bool strictFailed = false;
    std::string lines;
    for (const std::string& file : files) {
        TObjetScenario scenario;
        try {
            LoadScenarioOrExit(scenario, file);
        } catch (const TToolError& e) {
            std::fprintf(stderr, "%s\n", ErrorLine(e).c_str());
            status = std::max(status, e.Code);
            continue;
        }
        std::vector<std::string> read;
        const std::vector<TFinding> findings = CheckScenario(scenario, &read);
        for (const std::string& r : read)
            AddInput(r);
        TJsonWriter j;
        for (const TFinding& f : findings) {
            if (strict && MissingInput(f.Kind)) {
                strictFailed = true;
                std::fprintf(stderr, "rpg-tool: %s: scene %d: %s (--strict)\n", Shown(file).c_str(), f.Scene,
                             Utf8FromCp1252(f.Message).c_str());
            }
            j.Clear();
            j.BeginObject();
            if (files.size() > 1)
                j.Key("file").String(file);
            j.Key("severity").Utf8(SeverityName(FindingSeverity(f.Kind)));
            j.Key("code").Utf8(FindingCode(f.Kind));
            j.Key("scene").Int(f.Scene).Key("x").Int(f.X).Key("y").Int(f.Y).Key("unit").Utf8(UnitName(f.Unit));
            j.Key("message").String(f.Message).EndObject();
            lines += j.Text();
            lines += '\n';
        }
        if (HasErrors(findings))
            status = std::max(status, ExitErrorsFound);
    }
    if (strictFailed)
        return std::max(status, ExitErrorsFound);
    PrintStdout(lines);
    return status;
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
           "With several files, each finding has a \"file\" key first, the file as the command line named it; a "
           "file that cannot be read is told on standard error and the others are still checked. The exit status "
           "is the worst of the files'.\n\n"
           "With --strict, a decors library, music or ambiance file that is missing or damaged (missing-library, "
           "malformed-library, sprite-error, texture-error, missing-music, missing-ambiance) is a failure: each is "
           "told on standard error, nothing is written on standard output and the exit status is 1 at least.\n\n"
           "Errors: " + errors + ".\n\nWarnings: " + warnings + ".";
}

TCommandRegistration registration({
    "check", "FILE.sco... [--strict]", "checks whole scenarios, their libraries and sound files; one JSON line per finding",
    CheckDescription(),
    {{"strict", "", "a library, music or ambiance file missing or damaged fails the check, with nothing written", ""}},
    {{0, "no error was found (warnings allowed)"},
     {ExitErrorsFound, "at least one error was found (with --strict: or a library, music or ambiance file is missing "
                       "or damaged)"},
     {2, "bad arguments, or the file cannot be read"},
     {3, "the file is not a scenario (its TYPE is not SCENARIO)"},
     {4, "the scenario is malformed or cut short"}},
    RunCheck});

} // namespace
