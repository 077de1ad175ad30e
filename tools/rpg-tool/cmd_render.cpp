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

int RunRender(const std::vector<std::string>& argv)
{
    TArgs args(argv);
    std::string sceneText, sizeText = "640x480", scrollText = "0,0", rendersText = "1", raw, png;
    const bool hasScene = args.Option("--scene", sceneText);
    args.Option("--size", sizeText);
    args.Option("--scroll", scrollText);
    args.Option("--renders", rendersText);
    args.Option("--raw", raw);
    args.Option("-o", png);
    const std::vector<std::string> files = args.Positional();
    if (files.size() != 1 || !hasScene)
        throw TToolError{"render needs FILE.sco and --scene N"};
    if (raw.empty() == png.empty())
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
    if (!raw.empty())
        WriteRawImage(buffer.Bitmap, raw);
    else
        WritePng(buffer.Bitmap, png);
    return ExitOk;
}

TCommandRegistration registration({"render",
                                   "render FILE.sco --scene N [--size WxH] [--scroll H,V] [--renders K] "
                                   "(--raw OUT | -o OUT.png)\n"
                                   "  Renders scene N (from 0) as the map view does.",
                                   RunRender});

} // namespace
