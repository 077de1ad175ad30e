#include "ScenarioSearch.h"

#include <array>
#include <cstdint>

#include "SceneObjects.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"

namespace {

// What each byte becomes in a key: up to two bytes, the second 0 when unused.
using TFold = std::array<char, 2>;

constexpr std::array<TFold, 256> MakeFolds()
{
    std::array<TFold, 256> folds{};
    for (int b = 0; b < 256; ++b)
        folds[size_t(b)] = {char(b), 0};
    for (int b = 'A'; b <= 'Z'; ++b)
        folds[size_t(b)] = {char(b - 'A' + 'a'), 0};
    struct TLetters {
        const char* Bytes;
        char First, Second;
    };
    // The letters of code page 1252 with a diacritic, and the ligatures.
    const TLetters letters[] = {
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", 'a', 0},
        {"\xC6\xE6", 'a', 'e'},
        {"\xC7\xE7", 'c', 0},
        {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e', 0},
        {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i', 0},
        {"\xD0\xF0", 'd', 0},
        {"\xD1\xF1", 'n', 0},
        {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", 'o', 0},
        {"\x8C\x9C", 'o', 'e'},
        {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u', 0},
        {"\xDD\xFD\xFF\x9F", 'y', 0},
        {"\x8A\x9A", 's', 0},
        {"\x8E\x9E", 'z', 0},
        {"\x83", 'f', 0},
        {"\xDF", 's', 's'},
        {"\xDE\xFE", 't', 'h'},
    };
    for (const TLetters& l : letters)
        for (const char* p = l.Bytes; *p; ++p)
            folds[uint8_t(*p)] = {l.First, l.Second};
    return folds;
}

constexpr std::array<TFold, 256> Folds = MakeFolds();

// A piece of text made a key in a buffer kept between calls.
bool Holds(std::string_view Text, std::string_view Key, std::string& Buffer)
{
    if (Key.empty())
        return true;
    Buffer.clear();
    AppendSearchKey(Text, Buffer);
    return Buffer.find(Key) != std::string::npos;
}

// The object's name "Arbre-3", which a key may span.
bool HoldsName(const TObjetDecors& Obj, std::string_view Key, std::string& Buffer)
{
    Buffer.clear();
    AppendSearchKey(Obj.DecorsCode, Buffer);
    Buffer += '-';
    AppendSearchKey(Obj.Code, Buffer);
    return Buffer.find(Key) != std::string::npos;
}

} // namespace

void AppendSearchKey(std::string_view Text, std::string& Key)
{
    for (const char c : Text) {
        const TFold& f = Folds[uint8_t(c)];
        Key += f[0];
        if (f[1])
            Key += f[1];
    }
}

std::string SearchKey(std::string_view Text)
{
    std::string key;
    key.reserve(Text.size());
    AppendSearchKey(Text, key);
    return key;
}

bool HoldsKey(std::string_view Text, std::string_view Key)
{
    std::string buffer;
    return Holds(Text, Key, buffer);
}

std::vector<TSearchHit> SearchScenario(const TObjetScenario& Scenario, std::string_view Key, size_t Limit,
                                       size_t* Total)
{
    std::vector<TSearchHit> hits;
    size_t total = 0;
    std::string buffer;
    auto holds = [&](const std::string& A, const std::string& B) {
        return Holds(A, Key, buffer) || Holds(B, Key, buffer);
    };
    auto add = [&](const TSearchHit& Hit) {
        if (hits.size() < Limit)
            hits.push_back(Hit);
        ++total;
    };
    for (int i = 0; i < Scenario.SceneCount(); ++i) {
        const TObjetScene& scene = *Scenario.Scenes[size_t(i)];
        if (holds(scene.Code, scene.Caption))
            add({i, TFindingSubject::None, nullptr, nullptr, nullptr, scene.StartX, scene.StartY});
        for (const auto& o : scene.DecorsObjects)
            if (Holds(o->DecorsCode, Key, buffer) || (!o->Code.empty() && HoldsName(*o, Key, buffer)))
                add({i, TFindingSubject::DecorsObject, o.get(), nullptr, nullptr, o->X, o->Y});
        for (const auto& a : scene.Actions)
            if (holds(a->Code, a->Caption))
                add({i, TFindingSubject::Action, nullptr, a.get(), nullptr, a->X, a->Y});
        for (const auto& b : scene.Bruitages)
            if (holds(b->Code, b->FileName))
                add({i, TFindingSubject::Bruitage, nullptr, nullptr, b.get(), b->X, b->Y});
    }
    if (Total)
        *Total = total;
    return hits;
}
