// Scenarios and scene fragments as JSON: the round trip through the text
// gives the bytes the editor's writer gives the model, every refusal names
// its JSON Pointer, and the lines of dump --lines are the document's values.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "JsonParser.h"
#include "JsonWriter.h"
#include "RecordErrors.h"
#include "ScenarioJson.h"
#include "TestFiles.h"
#include "UnitScene.h"

namespace {

namespace fs = std::filesystem;

std::vector<TJsonRefusal> Build(const std::string& Text, TObjetScenario& Scenario)
{
    TJsonRefusal syntax;
    const auto document = ParseJson(Text, syntax);
    if (!document)
        return {syntax};
    return ScenarioFromJson(document->Root(), Scenario);
}

std::string Lines(const std::vector<TJsonRefusal>& Refusals)
{
    std::string text;
    for (const TJsonRefusal& r : Refusals)
        text += (r.Path.empty() ? "" : r.Path + ": ") + r.Reason + "\n";
    return text;
}

std::vector<uint8_t> Saved(TObjetScenario& Scenario)
{
    TScratchDir dir;
    EXPECT_TRUE(Scenario.SaveToFile(dir.File("s.sco")));
    return ReadFileBytes(dir.File("s.sco"));
}

// A scenario with every kind of content, strings of every code page 1252 byte
// but 0 included.
void Fill(TObjetScenario& Scenario)
{
    std::mt19937 rng(5);
    auto text = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += char(1 + rng() % 255);
        return s;
    };
    Scenario.Title = text(40);
    Scenario.MainMusic = "th\xE8me.mid";
    for (int k = 0; k < 2; ++k) {
        TObjetScene* s = Scenario.AddScene(text(6), text(20));
        s->DecorsFile = "lib.dec";
        s->StartX = 65535;
        s->ActiveAtStart = k == 0;
        s->SetSize(uint16_t(3 + k), 4);
        for (uint16_t& c : s->Cells)
            c = uint16_t(rng());
        s->TextureNames = {"HERBE", text(10)};
        auto o = std::make_unique<TObjetDecors>(s);
        o->Code = text(5);
        o->X = 7;
        o->Y = 65535;
        o->Reversed = true;
        s->DecorsObjects.push_back(std::move(o));
        TAction* a = s->AddAction();
        a->Directions = 255;
        a->ObjectCode = text(4);
        TBruitage* b = s->AddBruitage();
        b->Radius = 0;
        b->Repeating = false;
        b->WaitAmplitude = 65535;
    }
    Scenario.AddScene("EMPTY", "");
}

TEST(ScenarioJson, TheTextBuildsTheSameBytesAsTheModelSaved)
{
    TObjetScenario original;
    Fill(original);
    TObjetScenario built;
    const std::vector<TJsonRefusal> refusals = Build(ScenarioToJson(original), built);
    ASSERT_TRUE(refusals.empty()) << Lines(refusals);
    EXPECT_EQ(Saved(built), Saved(original));
}

// Every scenario of the test data and of the fuzz corpora that loads comes
// back through its text as the same bytes as its resave.
TEST(ScenarioJson, EveryScenarioThatLoadsComesBackThroughItsText)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(TestDataDir()))
        if (e.is_regular_file())
            files.push_back(e.path());
#ifdef RPG_SAMPLE_DIR
    files.push_back(fs::path(RPG_SAMPLE_DIR) / "sample.sco");
#endif
    size_t loaded = 0;
    for (const fs::path& file : files) {
        TObjetScenario scenario;
        try {
            if (!scenario.LoadFromFile(file.string()))
                continue;
        } catch (const ERecordError&) {
            continue;
        }
        ++loaded;
        SCOPED_TRACE(file.string());
        TObjetScenario built;
        const std::vector<TJsonRefusal> refusals = Build(ScenarioToJson(scenario), built);
        ASSERT_TRUE(refusals.empty()) << Lines(refusals);
        EXPECT_EQ(Saved(built), Saved(scenario));
    }
    EXPECT_GE(loaded, 20u);
}

TEST(ScenarioJson, MissingKeysTakeTheValuesOfNewModelObjects)
{
    TObjetScenario expected;
    TObjetScene* scene = expected.AddScene("", "");
    scene->DecorsObjects.push_back(std::make_unique<TObjetDecors>(scene));
    scene->AddAction();
    scene->AddBruitage();
    TObjetScenario built;
    const auto refusals = Build(R"({"Scenes": [{"DecorsObjects": [{}], "Actions": [{}], "Bruitages": [{}]}]})", built);
    ASSERT_TRUE(refusals.empty()) << Lines(refusals);
    EXPECT_EQ(Saved(built), Saved(expected));

    // Whole numbers written with a fraction part or an exponent are integers.
    TObjetScenario sized;
    ASSERT_TRUE(Build(R"({"Scenes": [{"Width": 2.0, "Height": 2e0, "Cells": [1, 2.0, 3e0, 0.4e1]}]})", sized).empty());
    EXPECT_EQ(sized.Scenes[0]->Cells, (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST(ScenarioJson, EveryRefusalNamesTheValueAtFault)
{
    const std::string cells = R"("Width": 2, "Height": 2, "Cells": )";
    const struct {
        std::string Json;
        std::string Refusals;
    } cases[] = {
        {"[]", "must be an object, not a list\n"},
        {R"({"Title": 1, "Tilte": "x"})",
         "/Tilte: unknown key (the keys of a scenario are Title, MainMusic, Scenes)\n"
         "/Title: must be a string, not a number\n"},
        {R"({"Title": "a", "Title": "b"})", "/Title: the key is given twice\n"},
        {R"({"Scenes": {}})", "/Scenes: must be a list, not an object\n"},
        {R"({"Scenes": [{"ActiveAtStart": 1, "StartX": 1.5, "StartY": -1, "StartDirection": 65536}]})",
         "/Scenes/0/StartX: must be an integer, not a fraction\n/Scenes/0/StartY: -1 is out of range 0..65535\n"
         "/Scenes/0/StartDirection: 65536 is out of range 0..65535\n"
         "/Scenes/0/ActiveAtStart: must be true or false, not a number\n"},
        {R"({"Scenes": [{"StartX": 1e300}]})", "/Scenes/0/StartX: 1e+300 is out of range 0..65535\n"},
        {"{\"Scenes\": [{" + cells + "[1, 2, 3]}]}",
         "/Scenes/0/Cells: holds 3 cell words, not Width x Height = 4\n"},
        {"{\"Scenes\": [{" + cells + "[1, 2, 3, 65536]}]}", "/Scenes/0/Cells/3: 65536 is out of range 0..65535\n"},
        {R"({"Scenes": [{"Width": 2, "Height": 2}]})", "/Scenes/0/Cells: is missing, and Width x Height is 4\n"},
        {R"({"Scenes": [{"Width": 1, "Height": 3, "Cells": [0, 0, 0]}]})",
         "/Scenes/0/Width: a grid is 0 x 0 or at least 2 x 2 cells, not 1 x 3\n"},
        {R"({"Scenes": [{"Height": 2}]})", "/Scenes/0/Width: a grid is 0 x 0 or at least 2 x 2 cells, not 0 x 2\n"},
        {R"({"Scenes": [{"Code": "\u0100", "TextureNames": ["ok", 3]}]})",
         "/Scenes/0/Code: \"\xC4\x80\" holds a character that code page 1252 cannot hold\n"
         "/Scenes/0/TextureNames/1: must be a string, not a number\n"},
        {R"({"Scenes": [{"DecorsObjects": [{"Reversed": "yes", "X/Y": 0}], "Actions": [{"Directions": 256}],
            "Bruitages": [{"Radius": 256, "Automatic": null}]}]})",
         "/Scenes/0/DecorsObjects/0/X~1Y: unknown key (the keys of a decors object are Code, Group, DecorsCode, X, Y, "
         "Reversed)\n/Scenes/0/DecorsObjects/0/Reversed: must be true or false, not a string\n"
         "/Scenes/0/Actions/0/Directions: 256 is out of range 0..255\n"
         "/Scenes/0/Bruitages/0/Radius: 256 is out of range 0..255\n"
         "/Scenes/0/Bruitages/0/Automatic: must be true or false, not null\n"},
        // What the text itself gets wrong, with the place the parse stopped at.
        {"", "not JSON: the document is empty (line 1, column 1)\n"},
        {"{\"Scenes\": [{\"Cells\": [1,\n 2,]}]}", "/Scenes/0/Cells/2: not JSON: invalid value (line 2, column 4)\n"},
        {R"({"Title": "x"} {})", "not JSON: the document root must not be followed by other values (line 1, column 16)\n"},
        {R"({"Title": "\ud800"})", "/Title: not JSON: the surrogate pair in string is invalid (line 1, column 12)\n"},
        {"{\"Title\": \"\xFF\"}", "/Title: not JSON: invalid encoding in string (line 1, column 12)\n"},
        {R"({"StartX": NaN})", "/StartX: not JSON: invalid value (line 1, column 12)\n"},
        {R"({"Scenes": [{"StartX": 1e400}]})",
         "/Scenes/0/StartX: not JSON: number too big to be stored in double (line 1, column 24)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Json);
        TObjetScenario scenario;
        EXPECT_EQ(Lines(Build(c.Json, scenario)), c.Refusals);
    }
    // Nesting of any depth is refused without exhausting the stack.
    TObjetScenario deep;
    const auto refusals = Build("{\"Title\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}", deep);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(Lines(refusals), "/Title: must be a string, not a list\n");
}

// A value of the JSON document at Pointer, written compactly; empty when absent.
std::string At(const TJsonValue& Root, const std::string& Pointer)
{
    std::optional<TJsonValue> v = Root;
    std::istringstream tokens(Pointer.substr(1));
    std::string token;
    while (v && std::getline(tokens, token, '/')) {
        std::optional<TJsonValue> next;
        if (v->Type() == TJsonType::Array) {
            const size_t i = std::stoul(token);
            if (i < v->Size())
                next = v->At(i);
        } else {
            for (size_t m = 0; m < v->Size(); ++m)
                if (v->Key(m) == token)
                    next = v->Member(m);
        }
        v = next;
    }
    if (!v)
        return {};
    // Written back with the writer of the lines, through the text it held.
    std::function<void(TJsonWriter&, const TJsonValue&)> write = [&](TJsonWriter& j, const TJsonValue& x) {
        int64_t n = 0;
        switch (x.Type()) {
        case TJsonType::Null: j.Null(); break;
        case TJsonType::Boolean: j.Bool(x.Boolean()); break;
        case TJsonType::Number: x.Integer(n), j.Int(n); break;
        case TJsonType::String: j.Utf8(std::string(x.String())); break;
        case TJsonType::Array:
            j.BeginArray();
            for (size_t i = 0; i < x.Size(); ++i)
                write(j, x.At(i));
            j.EndArray();
            break;
        case TJsonType::Object:
            j.BeginObject();
            for (size_t i = 0; i < x.Size(); ++i)
                write(j.Key(std::string(x.Key(i))), x.Member(i));
            j.EndObject();
            break;
        }
    };
    TJsonWriter j;
    write(j, *v);
    return j.Text();
}

TEST(ScenarioJson, TheLinesHoldTheDocumentsValuesOnceEachInItsOrder)
{
    TObjetScenario scenario;
    Fill(scenario);
    TJsonRefusal error;
    const std::string text = ScenarioToJson(scenario);
    const auto document = ParseJson(text, error);
    ASSERT_TRUE(document);
    std::istringstream lines(ScenarioToJsonLines(scenario));
    std::string line;
    std::vector<std::string> paths;
    while (std::getline(lines, line)) {
        const auto parsed = ParseJson(line, error);
        ASSERT_TRUE(parsed) << line;
        const std::string path = std::string(parsed->Root().Member(0).String());
        ASSERT_EQ(parsed->Root().Key(0), "path");
        ASSERT_EQ(parsed->Root().Key(1), "value");
        const std::string value = At(parsed->Root(), "/value");
        paths.push_back(path);
        const size_t row = path.find("/Cells/row/");
        if (row == std::string::npos) {
            EXPECT_EQ(value, At(document->Root(), path)) << path;
            continue;
        }
        // A row is the slice of Cells it covers.
        const TObjetScene& s = *scenario.Scenes[std::stoul(path.substr(8))];
        const size_t r = std::stoul(path.substr(row + 11));
        TJsonWriter j;
        j.BeginArray();
        for (size_t c = 0; c < s.Width; ++c)
            j.Int(s.Cells[r * s.Width + c]);
        j.EndArray();
        EXPECT_EQ(value, j.Text()) << path;
    }
    // 2 scenario keys; per scene 11 keys, then its texture names, rows and
    // items; the empty third scene only its 11 keys.
    const std::vector<std::string> scene0 = {"/Scenes/0/Code", "/Scenes/0/Caption", "/Scenes/0/DecorsFile",
                                             "/Scenes/0/MusicFile", "/Scenes/0/AmbianceFile", "/Scenes/0/StartX",
                                             "/Scenes/0/StartY", "/Scenes/0/StartDirection",
                                             "/Scenes/0/ActiveAtStart", "/Scenes/0/Width", "/Scenes/0/Height",
                                             "/Scenes/0/TextureNames/0", "/Scenes/0/TextureNames/1",
                                             "/Scenes/0/Cells/row/0", "/Scenes/0/Cells/row/1",
                                             "/Scenes/0/Cells/row/2", "/Scenes/0/Cells/row/3",
                                             "/Scenes/0/DecorsObjects/0", "/Scenes/0/Actions/0",
                                             "/Scenes/0/Bruitages/0"};
    ASSERT_EQ(paths.size(), 2u + 2 * scene0.size() + 11u);
    EXPECT_EQ(paths[0], "/Title");
    EXPECT_EQ(paths[1], "/MainMusic");
    EXPECT_EQ(std::vector<std::string>(paths.begin() + 2, paths.begin() + 2 + long(scene0.size())), scene0);
    EXPECT_EQ(paths.back(), "/Scenes/2/Height");
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());

    // A change of one cell changes one line.
    const std::string before = ScenarioToJsonLines(scenario);
    scenario.Scenes[1]->Cells[5] ^= 1;
    std::istringstream a(before), b(ScenarioToJsonLines(scenario));
    std::string la, lb;
    int changed = 0, count = 0;
    while (std::getline(a, la) && std::getline(b, lb))
        changed += la != lb, ++count;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(size_t(count), paths.size());
}

std::vector<TJsonRefusal> ReadFragment(const std::string& Text, TSceneFragment& Fragment)
{
    TJsonRefusal syntax;
    const auto document = ParseJson(Text, syntax);
    if (!document)
        return {syntax};
    return SceneFragmentFromJson(document->Root(), Fragment);
}

TEST(SceneFragmentJson, AFragmentComesBackThroughItsText)
{
    TSceneFragment f;
    f.DecorsFile = "village.dec";
    f.TextureNames = {"Herbe", "P\xE2ture"};
    f.Column = 65535;
    f.Row = 3;
    f.Width = 3;
    f.Height = 2;
    f.Cells = {1, 2, 3, 0xFFFF, 0, 0x8101};
    f.Mask = {1, 0, 1, 1, 1, 0};
    f.DecorsObjects.emplace_back(nullptr);
    f.DecorsObjects[0].Code = "Ch\xEAne";
    f.DecorsObjects[0].X = 65535;
    f.Actions.emplace_back();
    f.Actions[0].Directions = 5;
    f.Bruitages.emplace_back();
    f.Bruitages[0].Automatic = false;
    const std::string text = SceneFragmentToJson(f);
    EXPECT_EQ(text.rfind(R"({"Format":"rpg-scene-fragment","Version":1,"DecorsFile":"village.dec",)", 0), 0u) << text;
    TSceneFragment back;
    const auto refusals = ReadFragment(text, back);
    ASSERT_TRUE(refusals.empty()) << Lines(refusals);
    EXPECT_EQ(SceneFragmentToJson(back), text);
    EXPECT_EQ(back.Mask, f.Mask);
    EXPECT_EQ(back.DecorsObjects[0].Code, "Ch\xEAne");
    EXPECT_EQ(back.DecorsObjects[0].Scene, nullptr);

    // Items alone: no Cells, and none wanted back.
    TSceneFragment items;
    items.Actions.emplace_back();
    const std::string itemsText = SceneFragmentToJson(items);
    EXPECT_EQ(itemsText.find("Cells"), std::string::npos) << itemsText;
    EXPECT_TRUE(ReadFragment(itemsText, back).empty());
    EXPECT_FALSE(back.HasCells());
    EXPECT_EQ(back.Actions.size(), 1u);
}

TEST(SceneFragmentJson, RefusesWhatBuildRefusesAndOtherKindsOfDocument)
{
    const std::string head = R"("Format": "rpg-scene-fragment", "Version": 1)";
    const struct {
        std::string Json;
        std::string Refusals;
    } cases[] = {
        {R"({"Title": "x"})", "/Title: unknown key (the keys of a scene fragment are Format, Version, DecorsFile, "
                              "TextureNames, Column, Row, Width, Height, Cells, Mask, DecorsObjects, Actions, "
                              "Bruitages)\nthe key \"Format\" is missing\nthe key \"Version\" is missing\n"},
        {R"({"Format": "rpg-scenario", "Version": 2})",
         "/Format: must be \"rpg-scene-fragment\", not \"rpg-scenario\"\n"
         "/Version: version 2 is not read by this program, which reads version 1\n"},
        {"{" + head + R"(, "Width": 2, "Height": 1, "Cells": [1], "Mask": [1, 2]})",
         "/Cells: holds 1 cell words, not Width x Height = 2\n/Mask/1: 2 is out of range 0..1\n"},
        {"{" + head + R"(, "Width": 65536, "Column": -1})",
         "/Column: -1 is out of range 0..65535\n/Width: 65536 is out of range 0..65535\n"},
        {"{" + head + R"(, "Width": 0, "Height": 5, "Cells": [1]})", "/Cells: holds 1 cell words, not Width x Height = 0\n"},
        {"{" + head + R"(, "DecorsObjects": [{"X": 65536}], "Bruitages": [{"Code": "\u20ac\u0101"}]})",
         "/DecorsObjects/0/X: 65536 is out of range 0..65535\n"
         "/Bruitages/0/Code: \"\xE2\x82\xAC\xC4\x81\" holds a character that code page 1252 cannot hold\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Json);
        TSceneFragment f;
        EXPECT_EQ(Lines(ReadFragment(c.Json, f)), c.Refusals);
    }
}

} // namespace
