// rpg-tool dump FILE.sco, rpg-tool resave IN.sco OUT.sco and rpg-tool build
// FILE.json -o OUT.sco: a scenario as JSON text and back.

#include <cstdio>

#include "Command.h"
#include "Input.h"
#include "JsonParser.h"
#include "Output.h"
#include "ScenarioJson.h"
#include "ScenarioLoad.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

int RunDump(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(1, "dump needs one FILE.sco");
    AddInput(files[0]);
    TObjetScenario scenario;
    LoadScenarioOrExit(scenario, files[0]);
    if (args.IsSet("lines"))
        PrintStdout(ScenarioToJsonLines(scenario));
    else
        PrintStdout(ScenarioToJson(scenario) + "\n");
    return ExitOk;
}

int RunResave(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(2, "resave needs IN.sco and OUT.sco");
    AddInput(files[0]);
    RefuseInput(files[1]);
    TObjetScenario scenario;
    LoadScenarioOrExit(scenario, files[0]);
    WriteRecordOutput(files[1], [&](const std::string& File) { scenario.SaveToFile(File); });
    return ExitOk;
}

int RunBuild(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(1, "build needs FILE.json and -o OUT.sco");
    const std::string output = args.Value("o");
    if (!args.IsSet("o") || output.empty())
        throw TToolError{"build needs FILE.json and -o OUT.sco"};
    AddInput(files[0]);
    RefuseInput(output);
    const std::string text = ReadInputText(files[0]);
    TJsonRefusal syntax;
    const std::unique_ptr<TJsonDocument> document = ParseJson(text, syntax);
    std::vector<TJsonRefusal> refusals;
    TObjetScenario scenario;
    if (document)
        refusals = ScenarioFromJson(document->Root(), scenario);
    else
        refusals.push_back(syntax);
    if (!refusals.empty()) {
        for (const TJsonRefusal& r : refusals)
            std::fprintf(stderr, "rpg-tool: %s: %s%s\n", Shown(files[0]).c_str(),
                         r.Path.empty() ? "" : (r.Path + ": ").c_str(), r.Reason.c_str());
        return ExitUsage;
    }
    WriteRecordOutput(output, [&](const std::string& File) { scenario.SaveToFile(File); });
    return ExitOk;
}

const std::vector<TExitStatus> ScenarioExitStatuses = {
    {0, "the scenario was read"},
    {2, "bad arguments, or the file cannot be read"},
    {3, "the file is not a scenario (its TYPE is not SCENARIO)"},
    {4, "the scenario is malformed or cut short"},
};

TCommandRegistration dump({
    "dump", "FILE.sco [--lines]", "prints a scenario as one JSON object",
    "Loads the scenario as the editor's Open does and prints it as one JSON object: the title, the main music "
    "and every scene with its cells (row-major), decors objects, actions and sound effects. FILE - reads "
    "standard input.\n\n"
    "The decors library is not loaded, so objects keep file order and TextureNames is what the file holds. "
    "Nothing is printed when the file is not a scenario or is malformed.\n\n"
    "With --lines, the same content comes as one {\"path\": P, \"value\": V} object a line, P a JSON Pointer "
    "into the document: a line for each key of the scenario and of each scene other than its lists, a row of "
    "cells a line (/Scenes/0/Cells/row/R), and each texture name, decors object, action and sound effect on a "
    "line of its own; an empty list has no line. A change of one cell changes one line, which suits diff and "
    "git's textconv.",
    {{"lines", "", "one JSON object a line, for line-based tools", ""}}, ScenarioExitStatuses, RunDump});

TCommandRegistration resave({
    "resave", "IN.sco OUT.sco", "loads a scenario and saves it with the editor's writer",
    "Loads IN as dump does and saves it to OUT with the editor's own scenario writer, without loading decors "
    "libraries: each scene's texture name fields are written as IN held them (none for a scene that had none), "
    "as the editor's save does for a scene whose library is not loaded. OUT may not be IN; - for IN reads "
    "standard input, - for OUT writes standard output.",
    {},
    {{0, "the scenario was saved"},
     {2, "bad arguments, IN cannot be read, OUT is IN or cannot be written"},
     {3, "IN is not a scenario"},
     {4, "IN is malformed or cut short"}},
    RunResave});

TCommandRegistration build({
    "build", "FILE.json -o OUT.sco", "writes a scenario from JSON of dump's shape",
    "The inverse of dump: reads one JSON object of dump's shape (FILE - is standard input) and writes it as a "
    "scenario file with the editor's scenario writer, so that rpg-tool dump X.sco | rpg-tool build - -o Y.sco "
    "gives Y with the same bytes as X saved by the editor. A scene whose TextureNames is not empty gets its "
    "texture name fields; an empty or missing list writes none.\n\n"
    "Every key is optional: a missing one takes the value of a new scenario, scene, decors object, action or "
    "sound effect, and a missing Cells is the empty list. A grid is 0 x 0 or at least 2 x 2 cells. Any other "
    "key is refused, as are a value of the wrong type (1 for true, a fraction for an integer), a number outside "
    "what its field stores, Cells whose length is not Width x Height, and a character that code page 1252 "
    "cannot hold: each refusal is a line \"rpg-tool: FILE: /JSON/Pointer: reason\", and OUT is then not written "
    "or replaced.\n\n"
    "Scripts edit scenarios so: rpg-tool dump a.sco | jq '...' | rpg-tool build - -o a.sco.",
    {{"o", "OUT.sco", "the scenario to write; - for standard output", ""}},
    {{0, "the scenario was written"},
     {2, "bad arguments, FILE cannot be read or holds a refused value, or OUT cannot be written"}},
    RunBuild});

} // namespace
