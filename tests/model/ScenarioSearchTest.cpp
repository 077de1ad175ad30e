// Search keys that ignore case and accents, and the search of a scenario's
// scenes and items by their names.

#include <gtest/gtest.h>

#include "ScenarioSearch.h"
#include "SceneObjects.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"

TEST(SearchKey, IgnoresCaseAndAccentsOfCodePage1252)
{
    const struct {
        const char* Text;
        const char* Key;
    } cases[] = {
        {"For\xEAt", "foret"},
        {"\xC9L\xC8VE \xE0 l'\xE9" "cole", "eleve a l'ecole"},
        {"\x8CUVRE c\x9Cur", "oeuvre coeur"},
        {"Stra\xDF" "e", "strasse"},
        {"\xC7\xE0 et \xD1\xF1", "ca et nn"},
        {"\x9F\xFF\xDD", "yyy"},
        {"Maison-12 (B)", "maison-12 (b)"},
        {"\xAB \xBB \xB0", "\xAB \xBB \xB0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchKey(c.Text), c.Key) << c.Text;
    EXPECT_TRUE(HoldsKey("La For\xCAT noire", SearchKey("for\xEAt")));
    EXPECT_TRUE(HoldsKey("anything", ""));
    EXPECT_FALSE(HoldsKey("Foret", "forets"));
}

namespace {

TObjetDecors* AddObject(TObjetScene& Scene, const char* DecorsCode, const char* Code, int X, int Y)
{
    auto* obj = new TObjetDecors(&Scene);
    obj->DecorsCode = DecorsCode;
    obj->Code = Code;
    obj->X = uint16_t(X);
    obj->Y = uint16_t(Y);
    Scene.DecorsObjects.emplace_back(obj);
    return obj;
}

} // namespace

TEST(ScenarioSearch, FindsScenesAndItemsByTheirNamesInOrder)
{
    TObjetScenario scenario;
    TObjetScene* village = scenario.AddScene("VILLAGE", "Le village");
    village->StartX = 4;
    village->StartY = 5;
    TObjetDecors* tree = AddObject(*village, "Arbre", "3", 7, 8);
    AddObject(*village, "Rocher", "", 1, 1);
    TAction* door = village->AddAction();
    door->Code = "PORTE";
    door->Caption = "Entr\xE9" "e de l'\xE9glise";
    door->X = 2;
    door->Y = 3;
    TObjetScene* forest = scenario.AddScene("FORET", "La for\xEAt");
    TObjetDecors* pine = AddObject(*forest, "ARBRE", "", 9, 9);
    TBruitage* wind = forest->AddBruitage();
    wind->FileName = "vent_arbres.wav";
    wind->X = 11;
    wind->Y = 12;

    auto names = [&](const char* Key) {
        std::vector<std::string> found;
        for (const TSearchHit& h : SearchScenario(scenario, SearchKey(Key))) {
            std::string name = std::to_string(h.Scene) + ":";
            if (h.DecorsObject)
                name += h.DecorsObject->DecorsCode;
            else if (h.Action)
                name += h.Action->Code;
            else if (h.Bruitage)
                name += h.Bruitage->FileName;
            else
                name += scenario.Scenes[size_t(h.Scene)]->Code;
            found.push_back(name + "@" + std::to_string(h.X) + "," + std::to_string(h.Y));
        }
        return found;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names("arbre"), (V{"0:Arbre@7,8", "1:ARBRE@9,9", "1:vent_arbres.wav@11,12"}));
    // An object's name is its decors code and its own code.
    EXPECT_EQ(names("ARBRE-3"), (V{"0:Arbre@7,8"}));
    EXPECT_EQ(names("\xC9GLISE"), (V{"0:PORTE@2,3"}));
    // A scene by its code or caption, at its start position.
    EXPECT_EQ(names("For\xEAt"), (V{"1:FORET@1,1"}));
    EXPECT_EQ(names("village"), (V{"0:VILLAGE@4,5"}));
    EXPECT_TRUE(names("nulle part").empty());

    size_t total = 0;
    const std::vector<TSearchHit> first = SearchScenario(scenario, "", 3, &total);
    EXPECT_EQ(total, 7u);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1].DecorsObject, tree);
    EXPECT_EQ(first[1].Subject, TFindingSubject::DecorsObject);
    EXPECT_EQ(SearchScenario(scenario, "arbre")[1].DecorsObject, pine);
}
