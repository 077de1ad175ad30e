// rpg-tool library FILE.dec: a decors library as the editor loads it.

#include <cstdio>

#include "Command.h"
#include "JsonWriter.h"
#include "Output.h"
#include "LibraryLoad.h"
#include "UnitDecors.h"

namespace {

template <class T>
int IndexOf(const std::vector<std::unique_ptr<T>>& List, const T* Item)
{
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].get() == Item)
            return int(i);
    return -1;
}

void PrintDecors(TJsonWriter& j, const TDecorsContainer& lib, const TDecors& d)
{
    j.BeginObject();
    j.Key("Code").String(d.FCode).Key("Group").String(d.FGroup).Key("DepthMode").Int(d.FDepthMode);
    j.Key("ColumnStart").BeginArray();
    for (int8_t v : d.FColumnStart)
        j.Int(v);
    j.EndArray().Key("ColumnLength").BeginArray();
    for (uint8_t v : d.FColumnLength)
        j.Int(v);
    j.EndArray();
    j.Key("MinColumn").Int(d.FMinColumn).Key("MaxColumn").Int(d.FMaxColumn);
    j.Key("MinRow").Int(d.FMinRow).Key("MaxRow").Int(d.FMaxRow);
    j.Key("Atoms").BeginArray();
    for (const auto& a : d.FAtoms) {
        j.BeginObject().Key("Code").String(a->FCode).Key("X").Int(a->FX).Key("Y").Int(a->FY);
        j.Key("FirstFrame").Int(a->FFirstFrame).Key("LastFrame").Int(a->FLastFrame);
        j.Key("Translucency").Int(a->FTranslucency).Key("Flip").Int(a->FFlip).Key("Delay").Int(a->FDelay);
        j.Key("Sprite");
        const int sprite = IndexOf(lib.FSprites, a->FSprite);
        if (sprite < 0)
            j.Null();
        else
            j.Int(sprite);
        j.EndObject();
    }
    j.EndArray().EndObject();
}

int RunLibrary(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(1, "library needs one FILE.dec");
    AddInput(files[0]);
    TDecorsContainer lib;
    LoadLibraryOrExit(lib, files[0]);

    TJsonWriter j;
    j.BeginObject().Key("Decors").BeginArray();
    for (const auto& d : lib.FDecors)
        PrintDecors(j, lib, *d);
    j.EndArray().Key("Sprites").BeginArray();
    for (const auto& s : lib.FSprites) {
        j.BeginObject().Key("Name").String(s->FName).Key("Frames").Int(s->FFrameCount);
        j.Key("Width").Int(s->FWidth).Key("Height").Int(s->FHeight).Key("BandWidth").Int(s->FBandWidth);
        j.Key("ColorCount").Int(s->FPalette.FColorCount).Key("PaletteCount").Int(s->FPalette.FPaletteCount);
        j.Key("Result").Int(s->FLoadResult).EndObject();
    }
    j.EndArray().Key("Textures").BeginArray();
    for (const auto& t : lib.FTextures) {
        j.BeginObject().Key("Name").String(t->FName).Key("Frames").Int(t->FFrameCount);
        j.Key("Width").Int(t->FWidth).Key("Height").Int(t->FHeight);
        j.Key("ColorCount").Int(t->FPalette.FColorCount).Key("PaletteCount").Int(t->FPalette.FPaletteCount);
        j.Key("Result").Int(t->FLoadResult).EndObject();
    }
    j.EndArray().EndObject();
    PrintStdout(j.Text() + "\n");
    return ExitOk;
}

TCommandRegistration registration({
    "library", "FILE.dec", "prints a decors library with its sprites and textures as one JSON object",
    "Loads a decors library with its graphics, as a scene does, and prints its decors (with their atoms and "
    "footprints), sprites and textures as one JSON object. An atom's Sprite is the index of its resolved sprite "
    "in Sprites, or null; a sprite's or texture's Result is the asset loader's result code (0 on success).",
    {},
    {{0, "the library was read"},
     {2, "bad arguments, or the file cannot be opened"},
     {4, "the library is cut short or malformed"}},
    RunLibrary});

} // namespace
