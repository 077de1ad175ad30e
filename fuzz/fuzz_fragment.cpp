// The scene fragment reader (the editor's paste) on any bytes: JSON text
// parsed and read as a fragment. A fragment read without a refusal is whole
// (its cells and mask as long as its rectangle) and its text reads back the
// same.

#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "JsonParser.h"
#include "ScenarioJson.h"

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
    return 0;
}
