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
    std::string name;
    ReadSection(name);
    ReadString("C", Code);
    ReadString("GR", Group);
    ReadString("CD", DecorsCode);
    ReadWord("X", X);
    ReadWord("Y", Y);
    ReadBoolean("RV", Reversed);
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
    std::string name;
    ReadSection(name);
    ReadString("LIB", Caption);
    ReadString("CD", Code);
    ReadWord("X", X);
    ReadWord("Y", Y);
    ReadWord("L", Width);
    ReadWord("H", Height);
    ReadByte("D", Directions);
    ReadString("OB", ObjectCode);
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
    std::string name;
    ReadSection(name);
    ReadString("C", Code);
    ReadString("GR", Group);
    ReadString("FILE", FileName);
    ReadWord("X", X);
    ReadWord("Y", Y);
    ReadByte("RY", Radius);
    ReadByte("EP", Thickness);
    ReadBoolean("A", Automatic);
    ReadBoolean("R", Repeating);
    ReadWord("AM", WaitMin);
    ReadWord("AA", WaitAmplitude);
}
