// rpg-tool dump FILE.sco and rpg-tool resave IN.sco OUT.sco.

#include <cstdio>

#include "Command.h"
#include "JsonWriter.h"
#include "Output.h"
#include "ScenarioLoad.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

void DumpScene(TJsonWriter& j, const TObjetScene& s)
{
    j.BeginObject();
    j.Key("Code").String(s.Code).Key("Caption").String(s.Caption).Key("DecorsFile").String(s.DecorsFile);
    j.Key("MusicFile").String(s.MusicFile).Key("AmbianceFile").String(s.AmbianceFile);
    j.Key("StartX").Int(s.StartX).Key("StartY").Int(s.StartY).Key("StartDirection").Int(s.StartDirection);
    j.Key("ActiveAtStart").Bool(s.ActiveAtStart).Key("Width").Int(s.Width).Key("Height").Int(s.Height);
    j.Key("TextureNames").BeginArray();
    for (const std::string& name : s.TextureNames)
        j.String(name);
    j.EndArray();
    j.Key("Cells").BeginArray();
    for (uint16_t cell : s.Cells)
        j.Int(cell);
    j.EndArray();
    j.Key("DecorsObjects").BeginArray();
    for (const auto& o : s.DecorsObjects) {
        j.BeginObject().Key("Code").String(o->Code).Key("Group").String(o->Group).Key("DecorsCode").String(o->DecorsCode);
        j.Key("X").Int(o->X).Key("Y").Int(o->Y).Key("Reversed").Bool(o->Reversed).EndObject();
    }
    j.EndArray();
    j.Key("Actions").BeginArray();
    for (const auto& a : s.Actions) {
        j.BeginObject().Key("Code").String(a->Code).Key("Caption").String(a->Caption);
        j.Key("X").Int(a->X).Key("Y").Int(a->Y).Key("Width").Int(a->Width).Key("Height").Int(a->Height);
        j.Key("Directions").Int(a->Directions).Key("ObjectCode").String(a->ObjectCode).EndObject();
    }
    j.EndArray();
    j.Key("Bruitages").BeginArray();
    for (const auto& b : s.Bruitages) {
        j.BeginObject().Key("Code").String(b->Code).Key("FileName").String(b->FileName).Key("Group").String(b->Group);
        j.Key("X").Int(b->X).Key("Y").Int(b->Y).Key("Radius").Int(b->Radius).Key("Thickness").Int(b->Thickness);
        j.Key("Automatic").Bool(b->Automatic).Key("Repeating").Bool(b->Repeating);
        j.Key("WaitMin").Int(b->WaitMin).Key("WaitAmplitude").Int(b->WaitAmplitude).EndObject();
    }
    j.EndArray();
    j.EndObject();
}

int RunDump(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(1, "dump needs one FILE.sco");
    AddInput(files[0]);
    TObjetScenario scenario;
    LoadScenarioOrExit(scenario, files[0]);
    TJsonWriter j;
    j.BeginObject().Key("Title").String(scenario.Title).Key("MainMusic").String(scenario.MainMusic);
    j.Key("Scenes").BeginArray();
    for (const auto& scene : scenario.Scenes)
        DumpScene(j, *scene);
    j.EndArray().EndObject();
    PrintStdout(j.Text() + "\n");
    return ExitOk;
}

int RunResave(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(2, "resave needs IN.sco and OUT.sco");
    AddInput(files[0]);
    RefuseInput(files[1]);
    TObjetScenario scenario;
    LoadScenarioOrExit(scenario, files[0]);
    try {
        scenario.SaveToFile(files[1]);
    } catch (const ERecordError& e) {
        throw TToolError{e.what()};
    }
    return ExitOk;
}

const std::vector<TExitStatus> ScenarioExitStatuses = {
    {0, "the scenario was read"},
    {2, "bad arguments, or the file cannot be read"},
    {3, "the file is not a scenario (its TYPE is not SCENARIO)"},
    {4, "the scenario is malformed or cut short"},
};

TCommandRegistration dump({
    "dump", "FILE.sco", "prints a scenario as one JSON object",
    "Loads the scenario as the editor's Open does and prints it as one JSON object: the title, the main music "
    "and every scene with its cells (row-major), decors objects, actions and sound effects.\n\n"
    "The decors library is not loaded, so objects keep file order and TextureNames is what the file holds. "
    "Nothing is printed when the file is not a scenario or is malformed.",
    {}, ScenarioExitStatuses, RunDump});

TCommandRegistration resave({
    "resave", "IN.sco OUT.sco", "loads a scenario and saves it with the editor's writer",
    "Loads IN as dump does and saves it to OUT with the editor's own scenario writer (no decors library is "
    "loaded, so no texture name fields are written). OUT may not be IN.",
    {},
    {{0, "the scenario was saved"},
     {2, "bad arguments, IN cannot be read, OUT is IN or cannot be written"},
     {3, "IN is not a scenario"},
     {4, "IN is malformed or cut short"}},
    RunResave});

} // namespace
