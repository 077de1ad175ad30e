#include "SceneObjects.h"

#include "UnitDivers.h"

namespace {

constexpr TFieldNames<6> DecorsFields{"C", "GR", "CD", "X", "Y", "RV"};
constexpr TFieldNames<8> ActionFields{"LIB", "CD", "X", "Y", "L", "H", "D", "OB"};
constexpr TFieldNames<11> BruitageFields{"C", "GR", "FILE", "X", "Y", "RY", "EP", "A", "R", "AM", "AA"};

void ReadDecorsFields(TObjetDecors& Obj, const std::array<TRecordField, 6>& Fields)
{
    Fields[0].ReadString(Obj.Code);
    Fields[1].ReadString(Obj.Group);
    Fields[2].ReadString(Obj.DecorsCode);
    Fields[3].ReadWord(Obj.X);
    Fields[4].ReadWord(Obj.Y);
    Fields[5].ReadBoolean(Obj.Reversed);
}

void ReadActionFields(TAction& Action, const std::array<TRecordField, 8>& Fields)
{
    Fields[0].ReadString(Action.Caption);
    Fields[1].ReadString(Action.Code);
    Fields[2].ReadWord(Action.X);
    Fields[3].ReadWord(Action.Y);
    Fields[4].ReadWord(Action.Width);
    Fields[5].ReadWord(Action.Height);
    Fields[6].ReadByte(Action.Directions);
    Fields[7].ReadString(Action.ObjectCode);
}

} // namespace

void TObjetDecors::SaveToRecordFile() const
{
    WriteSection("DEC");
    WriteString("C", Code);
    WriteString("GR", Group);
    WriteString("CD", DecorsCode);
    WriteWord("X", X);
    WriteWord("Y", Y);
    WriteBoolean("RV", Reversed);
}

void TObjetDecors::LoadFromRecordFile()
{
    std::array<TRecordField, 6> fields;
    ReadSectionFields(DecorsFields, fields);
    ReadDecorsFields(*this, fields);
}

void LoadDecorsObjects(TObjetScene* Scene, size_t Count, std::vector<std::unique_ptr<TObjetDecors>>& List)
{
    ReadSectionsFields(DecorsFields, Count, [&](const std::array<TRecordField, 6>& fields) {
        auto obj = std::make_unique<TObjetDecors>(Scene);
        ReadDecorsFields(*obj, fields);
        List.push_back(std::move(obj));
    });
}

void TAction::SaveToRecordFile() const
{
    WriteSection("ACT");
    WriteString("LIB", Caption);
    WriteString("CD", Code);
    WriteWord("X", X);
    WriteWord("Y", Y);
    WriteWord("L", Width);
    WriteWord("H", Height);
    WriteByte("D", Directions);
    WriteString("OB", ObjectCode);
}

void TAction::LoadFromRecordFile()
{
    std::array<TRecordField, 8> fields;
    ReadSectionFields(ActionFields, fields);
    ReadActionFields(*this, fields);
}

void LoadActions(size_t Count, std::vector<std::unique_ptr<TAction>>& List)
{
    ReadSectionsFields(ActionFields, Count, [&](const std::array<TRecordField, 8>& fields) {
        auto action = std::make_unique<TAction>();
        ReadActionFields(*action, fields);
        List.push_back(std::move(action));
    });
}

void TBruitage::SaveToRecordFile() const
{
    WriteSection("BRU");
    WriteString("C", Code);
    WriteString("GR", Group);
    WriteString("FILE", FileName);
    WriteWord("X", X);
    WriteWord("Y", Y);
    WriteByte("RY", Radius);
    WriteByte("EP", Thickness);
    WriteBoolean("A", Automatic);
    WriteBoolean("R", Repeating);
    WriteWord("AM", WaitMin);
    WriteWord("AA", WaitAmplitude);
}

void TBruitage::LoadFromRecordFile()
{
    std::array<TRecordField, 11> fields;
    ReadSectionFields(BruitageFields, fields);
    fields[0].ReadString(Code);
    fields[1].ReadString(Group);
    fields[2].ReadString(FileName);
    fields[3].ReadWord(X);
    fields[4].ReadWord(Y);
    fields[5].ReadByte(Radius);
    fields[6].ReadByte(Thickness);
    fields[7].ReadBoolean(Automatic);
    fields[8].ReadBoolean(Repeating);
    fields[9].ReadWord(WaitMin);
    fields[10].ReadWord(WaitAmplitude);
}
