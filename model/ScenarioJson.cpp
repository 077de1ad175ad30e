#include "ScenarioJson.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <memory>
#include <optional>

#include "CodePage1252.h"
#include "JsonWriter.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"

namespace {

constexpr size_t MaxListSize = 65535; // counts are 16-bit words in the files
constexpr const char* FragmentFormat = "rpg-scene-fragment";
constexpr int64_t FragmentVersion = 1;

// ---------------------------------------------------------------- writing

void WriteDecorsObject(TJsonWriter& j, const TObjetDecors& o)
{
    j.BeginObject().Key("Code").String(o.Code).Key("Group").String(o.Group).Key("DecorsCode").String(o.DecorsCode);
    j.Key("X").Int(o.X).Key("Y").Int(o.Y).Key("Reversed").Bool(o.Reversed).EndObject();
}

void WriteAction(TJsonWriter& j, const TAction& a)
{
    j.BeginObject().Key("Code").String(a.Code).Key("Caption").String(a.Caption);
    j.Key("X").Int(a.X).Key("Y").Int(a.Y).Key("Width").Int(a.Width).Key("Height").Int(a.Height);
    j.Key("Directions").Int(a.Directions).Key("ObjectCode").String(a.ObjectCode).EndObject();
}

void WriteBruitage(TJsonWriter& j, const TBruitage& b)
{
    j.BeginObject().Key("Code").String(b.Code).Key("FileName").String(b.FileName).Key("Group").String(b.Group);
    j.Key("X").Int(b.X).Key("Y").Int(b.Y).Key("Radius").Int(b.Radius).Key("Thickness").Int(b.Thickness);
    j.Key("Automatic").Bool(b.Automatic).Key("Repeating").Bool(b.Repeating);
    j.Key("WaitMin").Int(b.WaitMin).Key("WaitAmplitude").Int(b.WaitAmplitude).EndObject();
}

// The same items whether the list owns them (a scene) or holds them (a fragment).
const TObjetDecors& Item(const std::unique_ptr<TObjetDecors>& p) { return *p; }
const TAction& Item(const std::unique_ptr<TAction>& p) { return *p; }
const TBruitage& Item(const std::unique_ptr<TBruitage>& p) { return *p; }
template <class T>
const T& Item(const T& v)
{
    return v;
}

template <class TList>
void WriteItems(TJsonWriter& j, const char* Key, const TList& List)
{
    j.Key(Key).BeginArray();
    for (const auto& item : List) {
        const auto& i = Item(item);
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, TObjetDecors>)
            WriteDecorsObject(j, i);
        else if constexpr (std::is_same_v<std::decay_t<decltype(i)>, TAction>)
            WriteAction(j, i);
        else
            WriteBruitage(j, i);
    }
    j.EndArray();
}

template <class TList>
void WriteWords(TJsonWriter& j, const char* Key, const TList& Words)
{
    j.Key(Key).BeginArray();
    for (const auto w : Words)
        j.Int(w);
    j.EndArray();
}

void WriteNames(TJsonWriter& j, const std::vector<std::string>& Names)
{
    j.Key("TextureNames").BeginArray();
    for (const std::string& name : Names)
        j.String(name);
    j.EndArray();
}

// The members of a scene that are not lists, in the document's order: Visit
// receives each key with the writer of its value.
template <class TVisit>
void SceneFields(const TObjetScene& s, TVisit Visit)
{
    Visit("Code", [&](TJsonWriter& j) { j.String(s.Code); });
    Visit("Caption", [&](TJsonWriter& j) { j.String(s.Caption); });
    Visit("DecorsFile", [&](TJsonWriter& j) { j.String(s.DecorsFile); });
    Visit("MusicFile", [&](TJsonWriter& j) { j.String(s.MusicFile); });
    Visit("AmbianceFile", [&](TJsonWriter& j) { j.String(s.AmbianceFile); });
    Visit("StartX", [&](TJsonWriter& j) { j.Int(s.StartX); });
    Visit("StartY", [&](TJsonWriter& j) { j.Int(s.StartY); });
    Visit("StartDirection", [&](TJsonWriter& j) { j.Int(s.StartDirection); });
    Visit("ActiveAtStart", [&](TJsonWriter& j) { j.Bool(s.ActiveAtStart); });
    Visit("Width", [&](TJsonWriter& j) { j.Int(s.Width); });
    Visit("Height", [&](TJsonWriter& j) { j.Int(s.Height); });
}

void WriteScene(TJsonWriter& j, const TObjetScene& s)
{
    j.BeginObject();
    SceneFields(s, [&](const char* Key, const auto& Value) {
        j.Key(Key);
        Value(j);
    });
    WriteNames(j, s.TextureNames);
    WriteWords(j, "Cells", s.Cells);
    WriteItems(j, "DecorsObjects", s.DecorsObjects);
    WriteItems(j, "Actions", s.Actions);
    WriteItems(j, "Bruitages", s.Bruitages);
    j.EndObject();
}

// dump --lines: each line {"path": P, "value": V}, written by Value.
class TLines {
public:
    template <class TValue>
    void Line(const std::string& Path, TValue Value)
    {
        FLines.BeginObject().Key("path").Utf8(Path).Key("value");
        Value(FLines);
        FLines.EndObject().EndLine();
    }
    template <class TList, class TWrite>
    void Items(const std::string& Path, const TList& List, TWrite Write)
    {
        for (size_t i = 0; i < List.size(); ++i)
            Line(Path + "/" + std::to_string(i), [&](TJsonWriter& j) { Write(j, Item(List[i])); });
    }
    std::string Take() { return FLines.Take(); }

private:
    TJsonWriter FLines;
};

// ---------------------------------------------------------------- reading

// Where a value stands: the steps from the document's root, made into a JSON
// Pointer only when a value is refused.
struct TPath {
    const TPath* Parent = nullptr;
    std::string_view Key;
    size_t Index = 0;
    bool IsIndex = false;

    TPath Member(std::string_view Name) const { return {this, Name, 0, false}; }
    TPath Element(size_t I) const { return {this, {}, I, true}; }
    std::string Text() const
    {
        if (!Parent)
            return std::string();
        std::string text = Parent->Text();
        text += '/';
        text += IsIndex ? std::to_string(Index) : JsonPointerToken(Key);
        return text;
    }
};

const char* TypeName(TJsonType Type)
{
    switch (Type) {
    case TJsonType::Null: return "null";
    case TJsonType::Boolean: return "a boolean";
    case TJsonType::Number: return "a number";
    case TJsonType::String: return "a string";
    case TJsonType::Array: return "a list";
    case TJsonType::Object: return "an object";
    }
    return "nothing";
}

std::string Quoted(std::string_view Utf8)
{
    std::string quoted(1, '"');
    quoted.append(Utf8);
    quoted += '"';
    return quoted;
}

class TReader {
public:
    void Refuse(const TPath& Path, std::string Reason) { FRefusals.push_back({Path.Text(), std::move(Reason)}); }
    std::vector<TJsonRefusal> Take()
    {
        std::vector<TJsonRefusal> taken;
        taken.swap(FRefusals);
        return taken;
    }

    bool IsType(const TJsonValue& V, TJsonType Type, const TPath& Path, const char* Wanted)
    {
        if (V.Type() == Type)
            return true;
        Refuse(Path, std::string("must be ") + Wanted + ", not " + TypeName(V.Type()));
        return false;
    }

    // A whole number within Min..Max.
    bool Integer(const TJsonValue& V, const TPath& Path, int64_t Min, int64_t Max, int64_t& Out)
    {
        // The common case first: a whole number within range.
        int64_t value = 0;
        if (V.Integer(value) && value >= Min && value <= Max) {
            Out = value;
            return true;
        }
        if (!IsType(V, TJsonType::Number, Path, "an integer"))
            return false;
        if (!V.Integer(value)) {
            const double d = V.Number();
            if (std::floor(d) != d) {
                Refuse(Path, "must be an integer, not a fraction");
            } else {
                char text[32];
                std::snprintf(text, sizeof text, "%g", d);
                Refuse(Path, std::string(text) + " is out of range " + std::to_string(Min) + ".." + std::to_string(Max));
            }
            return false;
        }
        if (value < Min || value > Max) {
            Refuse(Path, std::to_string(value) + " is out of range " + std::to_string(Min) + ".." + std::to_string(Max));
            return false;
        }
        Out = value;
        return true;
    }

    // A string that code page 1252 holds, as its bytes.
    bool Text(const TJsonValue& V, const TPath& Path, std::string& Out)
    {
        if (!IsType(V, TJsonType::String, Path, "a string"))
            return false;
        const std::string_view utf8 = V.String();
        std::optional<std::string> bytes = Cp1252FromUtf8(std::string(utf8));
        if (!bytes) {
            Refuse(Path, Quoted(utf8) + " holds a character that code page 1252 cannot hold");
            return false;
        }
        Out = std::move(*bytes);
        return true;
    }

    // A list of at most Max entries.
    bool List(const TJsonValue& V, const TPath& Path, size_t Max)
    {
        if (!IsType(V, TJsonType::Array, Path, "a list"))
            return false;
        if (V.Size() > Max) {
            Refuse(Path, "holds " + std::to_string(V.Size()) + " entries, at most " + std::to_string(Max) +
                             " are allowed");
            return false;
        }
        return true;
    }

private:
    std::vector<TJsonRefusal> FRefusals;
};

// The members of one object, looked up by the names its shape has: any other
// name, and a name given twice, is refused.
class TMembers {
public:
    TMembers(TReader& Reader, const TJsonValue& Object, const TPath& Path, const char* What,
             std::initializer_list<const char*> Keys)
        : FReader(Reader), FPath(Path), FKeys(Keys)
    {
        FValid = Reader.IsType(Object, TJsonType::Object, Path, "an object");
        if (!FValid)
            return;
        FValues.resize(FKeys.size());
        for (size_t m = 0; m < Object.Size(); ++m) {
            const std::string_view key = Object.Key(m);
            const size_t k = IndexOf(key);
            if (k == FKeys.size()) {
                std::string known;
                for (const char* name : FKeys)
                    known += (known.empty() ? "" : ", ") + std::string(name);
                Reader.Refuse(Path.Member(key), std::string("unknown key (the keys of ") + What + " are " + known + ")");
            } else if (FValues[k]) {
                Reader.Refuse(Path.Member(key), "the key is given twice");
            } else {
                FValues[k] = Object.Member(m);
            }
        }
    }

    bool Valid() const { return FValid; }
    // The value of the member Key, or nothing when the object has none.
    const std::optional<TJsonValue>& operator[](const char* Key) const { return FValues[IndexOf(Key)]; }
    // The path of the member Key; its storage is the name given, which outlives the path.
    TPath PathOf(const char* Key) const { return FPath.Member(Key); }

    void Text(const char* Key, std::string& Out) const
    {
        if (const auto& v = (*this)[Key])
            FReader.Text(*v, PathOf(Key), Out);
    }
    template <class T>
    bool Unsigned(const char* Key, T& Out, int64_t Max = std::numeric_limits<T>::max()) const
    {
        int64_t value = 0;
        const auto& v = (*this)[Key];
        if (!v || !FReader.Integer(*v, PathOf(Key), 0, Max, value))
            return false;
        Out = T(value);
        return true;
    }
    void Flag(const char* Key, bool& Out) const
    {
        if (const auto& v = (*this)[Key])
            if (FReader.IsType(*v, TJsonType::Boolean, PathOf(Key), "true or false"))
                Out = v->Boolean();
    }

private:
    size_t IndexOf(std::string_view Key) const
    {
        size_t k = 0;
        for (const char* name : FKeys) {
            if (Key == name)
                return k;
            ++k;
        }
        return k;
    }

    TReader& FReader;
    TPath FPath;
    std::vector<const char*> FKeys;
    std::vector<std::optional<TJsonValue>> FValues;
    bool FValid = false;
};

void ReadDecorsObject(TReader& R, const TJsonValue& V, const TPath& Path, TObjetDecors& o)
{
    const TMembers m(R, V, Path, "a decors object", {"Code", "Group", "DecorsCode", "X", "Y", "Reversed"});
    if (!m.Valid())
        return;
    m.Text("Code", o.Code);
    m.Text("Group", o.Group);
    m.Text("DecorsCode", o.DecorsCode);
    m.Unsigned("X", o.X);
    m.Unsigned("Y", o.Y);
    m.Flag("Reversed", o.Reversed);
}

void ReadAction(TReader& R, const TJsonValue& V, const TPath& Path, TAction& a)
{
    const TMembers m(R, V, Path, "an action",
                     {"Code", "Caption", "X", "Y", "Width", "Height", "Directions", "ObjectCode"});
    if (!m.Valid())
        return;
    m.Text("Code", a.Code);
    m.Text("Caption", a.Caption);
    m.Unsigned("X", a.X);
    m.Unsigned("Y", a.Y);
    m.Unsigned("Width", a.Width);
    m.Unsigned("Height", a.Height);
    m.Unsigned("Directions", a.Directions);
    m.Text("ObjectCode", a.ObjectCode);
}

void ReadBruitage(TReader& R, const TJsonValue& V, const TPath& Path, TBruitage& b)
{
    const TMembers m(R, V, Path, "a sound effect",
                     {"Code", "FileName", "Group", "X", "Y", "Radius", "Thickness", "Automatic", "Repeating",
                      "WaitMin", "WaitAmplitude"});
    if (!m.Valid())
        return;
    m.Text("Code", b.Code);
    m.Text("FileName", b.FileName);
    m.Text("Group", b.Group);
    m.Unsigned("X", b.X);
    m.Unsigned("Y", b.Y);
    m.Unsigned("Radius", b.Radius);
    m.Unsigned("Thickness", b.Thickness);
    m.Flag("Automatic", b.Automatic);
    m.Flag("Repeating", b.Repeating);
    m.Unsigned("WaitMin", b.WaitMin);
    m.Unsigned("WaitAmplitude", b.WaitAmplitude);
}

// Each element of the list Key read by Read into an item that Add makes.
template <class TAdd, class TRead>
void ReadItems(TReader& R, const TMembers& m, const char* Key, TAdd Add, TRead Read)
{
    const auto& v = m[Key];
    const TPath path = m.PathOf(Key);
    if (!v || !R.List(*v, path, MaxListSize))
        return;
    for (size_t i = 0; i < v->Size(); ++i)
        Read(R, v->At(i), path.Element(i), Add());
}

void ReadNames(TReader& R, const TMembers& m, std::vector<std::string>& Names)
{
    const auto& v = m["TextureNames"];
    const TPath path = m.PathOf("TextureNames");
    if (!v || !R.List(*v, path, MaxListSize))
        return;
    Names.resize(v->Size());
    for (size_t i = 0; i < v->Size(); ++i)
        R.Text(v->At(i), path.Element(i), Names[i]);
}

// A list of Count whole numbers of 0..Max, Count being Width x Height.
template <class T>
void ReadWords(TReader& R, const TMembers& m, const char* Key, const char* What, size_t Count, int64_t Max,
               std::vector<T>& Words)
{
    const auto& v = m[Key];
    const TPath path = m.PathOf(Key);
    if (!v) {
        if (Count != 0)
            R.Refuse(m.PathOf(Key), "is missing, and Width x Height is " + std::to_string(Count));
        return;
    }
    if (!R.IsType(*v, TJsonType::Array, path, "a list"))
        return;
    if (v->Size() != Count) {
        R.Refuse(path, "holds " + std::to_string(v->Size()) + " " + What + ", not Width x Height = " +
                           std::to_string(Count));
        return;
    }
    Words.resize(Count);
    for (size_t i = 0; i < Count; ++i) {
        int64_t w = 0;
        if (R.Integer(v->At(i), path.Element(i), 0, Max, w))
            Words[i] = T(w);
    }
}

void ReadScene(TReader& R, const TJsonValue& V, const TPath& Path, TObjetScene& s)
{
    const TMembers m(R, V, Path, "a scene",
                     {"Code", "Caption", "DecorsFile", "MusicFile", "AmbianceFile", "StartX", "StartY",
                      "StartDirection", "ActiveAtStart", "Width", "Height", "TextureNames", "Cells", "DecorsObjects",
                      "Actions", "Bruitages"});
    if (!m.Valid())
        return;
    m.Text("Code", s.Code);
    m.Text("Caption", s.Caption);
    m.Text("DecorsFile", s.DecorsFile);
    m.Text("MusicFile", s.MusicFile);
    m.Text("AmbianceFile", s.AmbianceFile);
    m.Unsigned("StartX", s.StartX);
    m.Unsigned("StartY", s.StartY);
    m.Unsigned("StartDirection", s.StartDirection);
    m.Flag("ActiveAtStart", s.ActiveAtStart);
    const bool sized = (!m["Width"] || m.Unsigned("Width", s.Width)) && (!m["Height"] || m.Unsigned("Height", s.Height));
    // A file keeps a grid of 0 x 0 or of at least 2 x 2 cells: any other
    // size reads back as no grid at all.
    if (sized && (s.Width != 0 || s.Height != 0) && (s.Width < 2 || s.Height < 2)) {
        R.Refuse(m.PathOf(s.Width < 2 ? "Width" : "Height"), "a grid is 0 x 0 or at least 2 x 2 cells, not " +
                                                                  std::to_string(s.Width) + " x " +
                                                                  std::to_string(s.Height));
    } else if (sized) {
        ReadWords(R, m, "Cells", "cell words", size_t(s.Width) * s.Height, 65535, s.Cells);
    }
    ReadNames(R, m, s.TextureNames);
    ReadItems(
        R, m, "DecorsObjects",
        [&]() -> TObjetDecors& { return *s.DecorsObjects.emplace_back(std::make_unique<TObjetDecors>(&s)); },
        ReadDecorsObject);
    ReadItems(
        R, m, "Actions", [&]() -> TAction& { return *s.Actions.emplace_back(std::make_unique<TAction>()); },
        ReadAction);
    ReadItems(
        R, m, "Bruitages", [&]() -> TBruitage& { return *s.Bruitages.emplace_back(std::make_unique<TBruitage>()); },
        ReadBruitage);
}

} // namespace

std::string JsonPointerToken(std::string_view Key)
{
    std::string token;
    token.reserve(Key.size());
    for (char c : Key) {
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

std::string ScenarioToJson(const TObjetScenario& Scenario)
{
    TJsonWriter j;
    j.BeginObject().Key("Title").String(Scenario.Title).Key("MainMusic").String(Scenario.MainMusic);
    j.Key("Scenes").BeginArray();
    for (const auto& scene : Scenario.Scenes)
        WriteScene(j, *scene);
    j.EndArray().EndObject();
    return j.Take();
}

std::string ScenarioToJsonLines(const TObjetScenario& Scenario)
{
    TLines lines;
    lines.Line("/Title", [&](TJsonWriter& j) { j.String(Scenario.Title); });
    lines.Line("/MainMusic", [&](TJsonWriter& j) { j.String(Scenario.MainMusic); });
    for (size_t i = 0; i < Scenario.Scenes.size(); ++i) {
        const TObjetScene& s = *Scenario.Scenes[i];
        const std::string scene = "/Scenes/" + std::to_string(i);
        SceneFields(s, [&](const char* Key, const auto& Value) { lines.Line(scene + "/" + Key, Value); });
        lines.Items(scene + "/TextureNames", s.TextureNames, [](TJsonWriter& j, const std::string& n) { j.String(n); });
        const size_t width = s.Width ? s.Width : s.Cells.size();
        for (size_t start = 0, row = 0; start < s.Cells.size(); start += width, ++row) {
            lines.Line(scene + "/Cells/row/" + std::to_string(row), [&](TJsonWriter& j) {
                j.BeginArray();
                for (size_t c = start; c < start + width && c < s.Cells.size(); ++c)
                    j.Int(s.Cells[c]);
                j.EndArray();
            });
        }
        lines.Items(scene + "/DecorsObjects", s.DecorsObjects, WriteDecorsObject);
        lines.Items(scene + "/Actions", s.Actions, WriteAction);
        lines.Items(scene + "/Bruitages", s.Bruitages, WriteBruitage);
    }
    return lines.Take();
}

std::vector<TJsonRefusal> ScenarioFromJson(const TJsonValue& Root, TObjetScenario& Scenario)
{
    TReader r;
    const TPath root;
    const TMembers m(r, Root, root, "a scenario", {"Title", "MainMusic", "Scenes"});
    if (m.Valid()) {
        m.Text("Title", Scenario.Title);
        m.Text("MainMusic", Scenario.MainMusic);
        ReadItems(
            r, m, "Scenes", [&]() -> TObjetScene& { return *Scenario.AddScene("", ""); }, ReadScene);
    }
    return r.Take();
}

std::string SceneFragmentToJson(const TSceneFragment& Fragment)
{
    TJsonWriter j;
    j.BeginObject().Key("Format").Utf8(FragmentFormat).Key("Version").Int(FragmentVersion);
    j.Key("DecorsFile").String(Fragment.DecorsFile);
    WriteNames(j, Fragment.TextureNames);
    j.Key("Column").Int(Fragment.Column).Key("Row").Int(Fragment.Row);
    j.Key("Width").Int(Fragment.Width).Key("Height").Int(Fragment.Height);
    if (Fragment.HasCells())
        WriteWords(j, "Cells", Fragment.Cells);
    if (!Fragment.Mask.empty())
        WriteWords(j, "Mask", Fragment.Mask);
    WriteItems(j, "DecorsObjects", Fragment.DecorsObjects);
    WriteItems(j, "Actions", Fragment.Actions);
    WriteItems(j, "Bruitages", Fragment.Bruitages);
    j.EndObject();
    return j.Take();
}

std::vector<TJsonRefusal> SceneFragmentFromJson(const TJsonValue& Root, TSceneFragment& Fragment)
{
    Fragment = TSceneFragment();
    TReader r;
    const TPath root;
    const TMembers m(r, Root, root, "a scene fragment",
                     {"Format", "Version", "DecorsFile", "TextureNames", "Column", "Row", "Width", "Height", "Cells",
                      "Mask", "DecorsObjects", "Actions", "Bruitages"});
    if (!m.Valid())
        return r.Take();
    // A document of another kind or version is refused for that alone.
    std::string format;
    int64_t version = 0;
    if (!m["Format"])
        r.Refuse(root, "the key \"Format\" is missing");
    else if (r.Text(*m["Format"], m.PathOf("Format"), format) && format != FragmentFormat)
        r.Refuse(m.PathOf("Format"), std::string("must be \"") + FragmentFormat + "\", not " + Quoted(Utf8FromCp1252(format)));
    if (!m["Version"])
        r.Refuse(root, "the key \"Version\" is missing");
    else if (r.Integer(*m["Version"], m.PathOf("Version"), INT64_MIN, INT64_MAX, version) && version != FragmentVersion)
        r.Refuse(m.PathOf("Version"), "version " + std::to_string(version) + " is not read by this program, which reads version " +
                                          std::to_string(FragmentVersion));
    std::vector<TJsonRefusal> refusals = r.Take();
    if (!refusals.empty())
        return refusals;

    m.Text("DecorsFile", Fragment.DecorsFile);
    ReadNames(r, m, Fragment.TextureNames);
    m.Unsigned("Column", Fragment.Column, 65535);
    m.Unsigned("Row", Fragment.Row, 65535);
    const bool sized = (!m["Width"] || m.Unsigned("Width", Fragment.Width, 65535)) &&
                       (!m["Height"] || m.Unsigned("Height", Fragment.Height, 65535));
    if (sized) {
        const size_t cells = size_t(Fragment.Width) * size_t(Fragment.Height);
        ReadWords(r, m, "Cells", "cell words", cells, 65535, Fragment.Cells);
        if (m["Mask"])
            ReadWords(r, m, "Mask", "mask values", cells, 1, Fragment.Mask);
    }
    ReadItems(
        r, m, "DecorsObjects", [&]() -> TObjetDecors& { return Fragment.DecorsObjects.emplace_back(nullptr); },
        ReadDecorsObject);
    ReadItems(
        r, m, "Actions", [&]() -> TAction& { return Fragment.Actions.emplace_back(); }, ReadAction);
    ReadItems(
        r, m, "Bruitages", [&]() -> TBruitage& { return Fragment.Bruitages.emplace_back(); }, ReadBruitage);
    return r.Take();
}
