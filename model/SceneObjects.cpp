#include "SceneObjects.h"

#include "UnitDivers.h"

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
    static constexpr TFieldNames<6> names{"C", "GR", "CD", "X", "Y", "RV"};
    std::array<TRecordField, 6> fields;
    ReadSectionFields(names, fields);
    fields[0].ReadString(Code);
    fields[1].ReadString(Group);
    fields[2].ReadString(DecorsCode);
    fields[3].ReadWord(X);
    fields[4].ReadWord(Y);
    fields[5].ReadBoolean(Reversed);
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
    static constexpr TFieldNames<8> names{"LIB", "CD", "X", "Y", "L", "H", "D", "OB"};
    std::array<TRecordField, 8> fields;
    ReadSectionFields(names, fields);
    fields[0].ReadString(Caption);
    fields[1].ReadString(Code);
    fields[2].ReadWord(X);
    fields[3].ReadWord(Y);
    fields[4].ReadWord(Width);
    fields[5].ReadWord(Height);
    fields[6].ReadByte(Directions);
    fields[7].ReadString(ObjectCode);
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
    static constexpr TFieldNames<11> names{"C", "GR", "FILE", "X", "Y", "RY", "EP", "A", "R", "AM", "AA"};
    std::array<TRecordField, 11> fields;
    ReadSectionFields(names, fields);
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
