// rpg-tool render FILE.sco --scene N: a scene drawn as the map view draws it.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Command.h"
#include "Input.h"
#include "Messages.h"
#include "Output.h"
#include "Picture.h"
#include "ScenarioLoad.h"
#include "ScenePicture.h"
#include "TBitmap.h"
#include "TGridGeometry.h"
#include "UnitDivers.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

constexpr int ExitStrict = 1;
constexpr int ExitNoSuchScene = 5;
// The back buffer is at least 6 x 6 pixels and at most the largest scene, 200
// x 200 cells.
constexpr TGridPoint LargestScene = TGridGeometry().ScenePixels(200, 200);
constexpr long long MinSide = 6, MaxWidth = LargestScene.X, MaxHeight = LargestScene.Y;

void CheckSize(long long Width, long long Height, const std::string& Text)
{
    if (Width < MinSide || Height < MinSide || Width > MaxWidth || Height > MaxHeight)
        throw TToolError{"bad --size: " + Text + " (6x6 to " + std::to_string(MaxWidth) + "x" +
                         std::to_string(MaxHeight) + ")"};
}

// Loads the scene's decors library; a library that cannot be found or read
// is a warning, as the picture is still the scene's, without its graphics
// (or with those a damaged library let through, as the map view shows them).
// With Strict, a library missing, damaged or with blocks that do not load
// stops the command before anything is written.
void LoadLibraryOrWarn(TObjetScene& Scene, const std::string& SceneText, const std::string& FileName, bool Strict)
{
    bool loaded = false;
    try {
        loaded = Scene.LoadDecorsLibrary();
    } catch (const ERecordError& e) {
        if (Strict)
            throw FileError(Scene.DecorsLibraryPath(), e, ExitStrict);
        // As the map view does, the scene is drawn with what could be read.
        Warn(Scene.DecorsLibraryPath() + ": " + ReasonOf(e) + "; scene " + SceneText +
             " is drawn with what of its library could be read");
        return;
    }
    if (loaded) {
        AddInput(Scene.DecorsLibraryPath());
        const TDecorsContainer& library = *Scene.DecorsLibrary;
        size_t damaged = 0;
        for (const auto& sprite : library.FSprites)
            damaged += sprite->FLoadResult < 0;
        for (const auto& texture : library.FTextures)
            damaged += texture->FLoadResult < 0;
        if (damaged == 0)
            return;
        const std::string what = "damaged: " + std::to_string(damaged) + " of its sprites and textures do not load";
        if (Strict)
            throw TToolError{what + " (--strict)", ExitStrict, Scene.DecorsLibraryPath()};
        Warn(Scene.DecorsLibraryPath() + ": " + what + "; they are missing from the picture");
        return;
    }
    std::string where = "the current folder";
    const std::string folder = std::filesystem::path(Scene.Scenario->FileName).parent_path().string();
    if (!folder.empty())
        where += " nor in " + folder;
    const std::string what = Scene.DecorsFile.empty()
                                 ? "scene " + SceneText + " names no decors library"
                                 : "decors library " + Scene.DecorsFile + " of scene " + SceneText + " not found in " + where;
    if (Strict)
        throw TToolError{what + " (--strict)", ExitStrict, FileName};
    Warn(Shown(FileName) + ": " + what + "; its terrain and decors are missing from the picture");
}

// The zoom --zoom names: a percentage of the map view's.
double ZoomOf(const std::string& Text)
{
    for (double zoom : PictureZooms) {
        char percent[16];
        std::snprintf(percent, sizeof percent, "%g", zoom * 100);
        if (Text == percent || Text == std::string(percent) + "%")
            return zoom;
    }
    throw TToolError{"bad --zoom: " + Text + " (12.5, 25, 50, 100, 200 or 400)"};
}

std::string SizeText(const TScenePictureRequest& Request)
{
    return std::to_string(Request.Width) + "x" + std::to_string(Request.Height);
}

// The formats written as the picture's bands are rendered, so that the
// largest scene takes a few bands of memory.
bool StreamedFormat(const TPictureOutput& Output, TPictureFileFormat& Format)
{
    if (Output.Raw)
        Format = TPictureFileFormat::Raw565;
    else if (Output.Format == "png")
        Format = TPictureFileFormat::Png;
    else if (Output.Format == "bmp")
        Format = TPictureFileFormat::Bmp;
    else if (Output.Format == "ppm")
        Format = TPictureFileFormat::Ppm;
    else
        return false;
    return true;
}

int RunRender(const TArgs& args)
{
    const std::string sceneText = args.Value("scene"), sizeText = args.Value("size");
    const std::string scrollText = args.Value("scroll"), rendersText = args.Value("renders");
    const bool strict = args.IsSet("strict"), fit = args.IsSet("fit");
    const std::vector<std::string>& files = args.Files();
    if (files.size() != 1 || !args.IsSet("scene"))
        throw TToolError{"render needs FILE.sco and --scene N"};
    if (fit && (args.IsSet("zoom") || args.IsSet("size") || args.IsSet("scroll")))
        throw TToolError{"--fit chooses the zoom and shows the whole scene: it goes without --zoom, --size and --scroll"};
    AddInput(files[0]);
    const TPictureOutput output = PictureOutputOf(args, "render");
    const long long sceneIndex = ParseInteger(sceneText, "--scene");
    const double zoom = args.IsSet("zoom") ? ZoomOf(args.Value("zoom")) : 1;
    const bool whole = sizeText == "whole";
    std::vector<long long> size = {0, 0};
    if (fit) {
        size = ParseIntegers(args.Value("fit"), 'x', 2, "--fit");
        CheckSize(size[0], size[1], args.Value("fit"));
    } else if (!whole) {
        size = ParseIntegers(sizeText, 'x', 2, "--size");
        CheckSize(size[0], size[1], sizeText);
    }
    const std::vector<long long> scroll = ParseIntegers(scrollText, ',', 2, "--scroll");
    const long long renders = ParseInteger(rendersText, "--renders");
    if (renders < 0 || renders > 1000000)
        throw TToolError{"bad --renders: " + rendersText};
    if (scroll[0] < 0 || scroll[1] < 0 || scroll[0] > 100000 || scroll[1] > 100000)
        throw TToolError{"bad --scroll: " + scrollText};

    TObjetScenario scenario;
    LoadScenarioOrExit(scenario, files[0]);
    // Range-checked before it is narrowed to the model's index.
    TObjetScene* scene =
        sceneIndex >= 0 && sceneIndex < scenario.SceneCount() ? scenario.GetScene(int(sceneIndex)) : nullptr;
    if (!scene)
        throw TToolError{"no scene " + sceneText + " (" +
                             (scenario.SceneCount() == 0 ? std::string("it has no scene")
                                                         : "its scenes are 0 to " + std::to_string(scenario.SceneCount() - 1)) +
                             ")",
                         ExitNoSuchScene, Shown(files[0])};
    TScenePictureRequest request;
    if (fit) {
        // The largest zoom whose whole scene fits.
        bool found = false;
        for (double z : PictureZooms) {
            const TScenePictureRequest r = WholeScenePicture(*scene, z);
            if (r.Width >= 1 && r.Height >= 1 && r.Width <= size[0] && r.Height <= size[1]) {
                request = r;
                found = true;
            }
        }
        if (!found)
            throw TToolError{"bad --fit: " + args.Value("fit") + " (the whole scene at 12.5 % is " +
                             SizeText(WholeScenePicture(*scene, PictureZooms[0])) + ")"};
    } else if (whole) {
        request = WholeScenePicture(*scene, zoom);
        CheckSize(request.Width, request.Height, "whole, " + SizeText(request));
    } else {
        request = ScenePictureAt(*scene, int(size[0]), int(size[1]), int(scroll[0]), int(scroll[1]), zoom);
    }
    request.Renders = int(renders);
    LoadLibraryOrWarn(*scene, sceneText, files[0], strict);
    TPictureFileFormat format = TPictureFileFormat::Raw565;
    if (!StreamedFormat(output, format)) {
        // A format written from the whole picture at once.
        TBitmap picture(TPixelFormat::pf16bit);
        picture.SetSize(request.Width, request.Height);
        RenderPictureBands(*scene, request, [&](const TBitmap& Band, int Top, int Rows) {
            for (int y = 0; y < Rows; ++y)
                std::memcpy(picture.ScanLine(Top + y), Band.ScanLine(y), size_t(request.Width) * 2);
            return true;
        });
        WritePicture(picture, output);
        return ExitOk;
    }
    // The picture goes out band by band as it is rendered.
    TOutputFile out(output.FileName);
    WriteScenePicture(*scene, request, format, [&](const void* Data, size_t Size) { return out.Write(Data, Size); },
                      {}, output.PngLevel);
    out.Commit();
    return ExitOk;
}

std::vector<TOption> RenderOptions()
{
    std::vector<TOption> options = {
        {"scene", "N", "the scene to render, from 0", ""},
        {"size", "WxH", "back buffer size in pixels; whole: the whole scene, Width x 142 by Height x 72 pixels",
         "640x480"},
        {"scroll", "H,V", "scroll position in grid steps", "0,0"},
        {"renders", "K", "number of renders; the output is the back buffer after the last", "1"},
        {"zoom", "F", "the map view's zoom in percent: 12.5, 25, 50, 100, 200 or 400; --size is then the picture's size",
         "100"},
        {"fit", "WxH", "the whole scene at the largest of those zooms whose picture fits in W x H pixels", ""},
        {"strict", "", "a decors library missing or damaged is an error (exit 1, nothing written), not a warning", ""},
    };
    for (TOption& o : PictureOptions("writes the raw 5-6-5 pixels to OUT", ScenePicturePngLevel))
        options.push_back(std::move(o));
    return options;
}

TCommandRegistration registration({
    "render", "FILE.sco --scene N [options] (--raw OUT | -o OUT)", "renders a scene to a picture as the map view does",
    "Renders scene N (from 0) of the scenario as the map view does: loads the scene's decors library with its "
    "graphics, sizes the 16-bit back buffer, fills it with white, then renders K times with the origin at the "
    "scroll position. The animation tick starts at 0, so the first render draws with tick 1. Only the scene and "
    "its decors are drawn (no markers, no grid).\n\n"
    "The scene's decors library is looked up in the current folder, then in the folder of the scenario file; "
    "when neither has it, or it cannot be read (not a regular file, cut short or damaged), a warning says so and "
    "the picture shows the scene without its terrain and decors, or with what of a damaged library could be read, "
    "as the map view does.\n\n"
    "--zoom renders as the map view shows the scene at that zoom, the same pixels as the editor's \"Exporter "
    "l'image...\": zoomed out from reduced frames (a cell or object outside the scene is black), zoomed in each "
    "pixel a square, never smoothed; --size is the picture's size and --scroll the step at its top-left corner. "
    "--fit WxH renders the whole scene at the largest zoom whose picture fits in W x H, so that a large scene "
    "can be previewed small.\n\n"
    "--raw writes the 5-6-5 words top row first, little-endian, no padding. -o writes the same picture as PNG, "
    "BMP, PPM or JPEG.",
    RenderOptions(),
    {{0, "the picture was written"},
     {ExitStrict, "with --strict, the scene's decors library is missing or damaged; nothing was written"},
     {2, "bad arguments, the scenario cannot be read, or the output cannot be written"},
     {3, "the file is not a scenario"},
     {4, "the scenario is malformed"},
     {5, "N is not a scene of the scenario"}},
    RunRender});

} // namespace
