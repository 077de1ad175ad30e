// rpg-tool render FILE.sco --scene N: a scene drawn as the map view draws it.

#include <cstdio>

#include "Command.h"
#include "Png.h"
#include "RawImage.h"
#include "ScenarioLoad.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

constexpr int ExitNoSuchScene = 5;

int RunRender(const TArgs& args)
{
    const std::string sceneText = args.Value("scene"), sizeText = args.Value("size");
    const std::string scrollText = args.Value("scroll"), rendersText = args.Value("renders");
    const std::string raw = args.Value("raw"), png = args.Value("o");
    const std::vector<std::string>& files = args.Files();
    if (files.size() != 1 || !args.IsSet("scene"))
        throw TToolError{"render needs FILE.sco and --scene N"};
    if (args.IsSet("raw") == args.IsSet("o"))
        throw TToolError{"render needs one of --raw OUT or -o OUT.png"};
    const long long sceneIndex = ParseInteger(sceneText, "--scene");
    const std::vector<long long> size = ParseIntegers(sizeText, 'x', 2, "--size");
    const std::vector<long long> scroll = ParseIntegers(scrollText, ',', 2, "--scroll");
    const long long renders = ParseInteger(rendersText, "--renders");
    // The back buffer is at least 6 x 6 pixels.
    if (size[0] <= 5 || size[1] <= 5 || size[0] > 16384 || size[1] > 16384)
        throw TToolError{"bad --size: " + sizeText + " (6x6 to 16384x16384)"};
    if (renders < 0 || renders > 1000000)
        throw TToolError{"bad --renders: " + rendersText};
    if (scroll[0] < 0 || scroll[1] < 0 || scroll[0] > 100000 || scroll[1] > 100000)
        throw TToolError{"bad --scroll: " + scrollText};

    TObjetScenario scenario;
    LoadScenarioOrExit(scenario, files[0]);
    TObjetScene* scene = sceneIndex >= 0 ? scenario.GetScene(int(sceneIndex)) : nullptr;
    if (!scene)
        throw TToolError{"no scene " + sceneText + " in " + files[0], ExitNoSuchScene};
    try {
        scene->LoadDecorsLibrary();
    } catch (const ERecordError& e) {
        throw TToolError{scene->DecorsFile + ": " + e.what(), ExitMalformed};
    }
    TSceneBuffer buffer;
    buffer.SetSize(int(size[0]), int(size[1]));
    buffer.Bitmap.Fill(0xFFFF);
    for (long long i = 0; i < renders; ++i)
        buffer.Render(*scene, int32_t(-scroll[0] * scenario.StepX), int32_t(-scroll[1] * scenario.StepY));
    if (args.IsSet("raw"))
        WriteRawImage(buffer.Bitmap, raw);
    else
        WritePng(buffer.Bitmap, png);
    return ExitOk;
}

TCommandRegistration registration({
    "render", "FILE.sco --scene N [options] (--raw OUT | -o OUT.png)", "renders a scene to a picture as the map view does",
    "Renders scene N (from 0) of the scenario as the map view does: loads the scene's decors library with its "
    "graphics, sizes the 16-bit back buffer, fills it with white, then renders K times with the origin at the "
    "scroll position. The animation tick starts at 0, so the first render draws with tick 1. Only the scene and "
    "its decors are drawn (no markers, no grid).\n\n"
    "--raw writes the 5-6-5 words top row first, little-endian, no padding. -o writes a PNG of the same picture.",
    {{"scene", "N", "the scene to render, from 0", ""},
     {"size", "WxH", "back buffer size in pixels", "640x480"},
     {"scroll", "H,V", "scroll position in grid steps", "0,0"},
     {"renders", "K", "number of renders; the output is the back buffer after the last", "1"},
     {"raw", "OUT", "writes the raw 5-6-5 pixels to OUT", ""},
     {"o", "OUT.png", "writes a PNG picture to OUT.png", ""}},
    {{0, "the picture was written"},
     {2, "bad arguments, the scenario cannot be read, or the output cannot be written"},
     {3, "the file is not a scenario"},
     {4, "the scenario or the scene's decors library is malformed"},
     {5, "N is not a scene of the scenario"}},
    RunRender});

} // namespace
