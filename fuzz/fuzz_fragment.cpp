// The scene fragment reader (the editor's paste) on any bytes: JSON text
// parsed and read as a fragment. A fragment read without a refusal is whole
// (its cells and mask as long as its rectangle) and its text reads back the
// same; pasted into a small scene at its own place, under a step and at a
// cell off the scene's corner, it is planned without a change, applied, and
// reverted to the scene as it was.

#include <cstdlib>
#include <string_view>

#include "FragmentEdits.h"
#include "FuzzInput.h"
#include "JsonParser.h"
#include "ScenarioJson.h"
#include "UnitScene.h"

namespace {

// What the paste may change in the scene: its cells and how many items it holds.
struct TSceneState {
    std::vector<uint16_t> Cells;
    size_t Objects, Actions, Sounds;

    explicit TSceneState(const TObjetScene& Scene)
        : Cells(Scene.Cells), Objects(Scene.DecorsObjects.size()), Actions(Scene.Actions.size()),
          Sounds(Scene.Bruitages.size())
    {
    }
    bool operator==(const TSceneState&) const = default;
};

void CheckPastes(const TSceneFragment& Fragment)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("FUZZ", "");
    scene.SetSize(5, 4);
    scene.TextureNames = {"Herbe", "Sable"};
    for (size_t i = 0; i < scene.Cells.size(); ++i)
        scene.Cells[i] = uint16_t(0xC001 | (i % 2) << 8);
    scene.AddAction()->Code = "Porte";
    scene.AddBruitage()->Code = "Vent";
    const TSceneState before(scene);
    for (const TPastePlace& place :
         {PlaceInPlace(Fragment), PlaceUnder(Fragment, 3, 3), PlaceAtCell(Fragment, -1, 2)}) {
        TPastePlan plan = PlanPaste(scene, Fragment, place);
        if (!(TSceneState(scene) == before))
            std::abort();
        plan.Edit.Apply(scene);
        plan.Edit.Revert(scene);
        if (!(TSceneState(scene) == before))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TJsonRefusal syntax;
    const auto document = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), syntax);
    if (!document)
        return 0;
    TSceneFragment fragment;
    if (!SceneFragmentFromJson(document->Root(), fragment).empty())
        return 0;
    const size_t cells = size_t(fragment.Width) * size_t(fragment.Height);
    if (fragment.Cells.size() != cells || (!fragment.Mask.empty() && fragment.Mask.size() != cells))
        std::abort();
    const std::string text = SceneFragmentToJson(fragment);
    const auto again = ParseJson(text, syntax);
    TSceneFragment back;
    if (!again || !SceneFragmentFromJson(again->Root(), back).empty() || SceneFragmentToJson(back) != text)
        std::abort();
    CheckPastes(fragment);
    return 0;
}
