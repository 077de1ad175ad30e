#include "DecorsFileWriter.h"

#include "UnitDivers.h"

bool WriteDecorsFile(const std::string& FileName, const TDecorsLibrarySource& Library)
{
    if (!CreateRecordFile(FileName))
        return false;
    const TRecordFileGuard guard;
    WriteWord("NBR", uint16_t(Library.Decors.size()));
    WriteWord("NBRSPR", uint16_t(Library.SpriteBlocks.size()));
    WriteWord("NBRTEXT", uint16_t(Library.TextureBlocks.size()));
    for (const TDecorsSource& d : Library.Decors) {
        WriteSection("DECORS");
        WriteString("CODE", d.Code);
        WriteString("GR", d.Group);
        WriteByte("3D", d.DepthMode);
        WriteBlock("PCL", d.ColumnStart.data(), int32_t(d.ColumnStart.size()));
        WriteBlock("HCL", d.ColumnLength.data(), int32_t(d.ColumnLength.size()));
        WriteByte("NBR", uint8_t(d.Atoms.size()));
        for (const TAtomSource& a : d.Atoms) {
            WriteSection("ATOME");
            WriteString("CODE", a.Code);
            WriteWord("X", uint16_t(a.X));
            WriteWord("Y", uint16_t(a.Y));
            WriteByte("ID", a.FirstFrame);
            WriteByte("IF", a.LastFrame);
            WriteByte("T", a.Translucency);
            WriteByte("D", a.Flip);
            WriteByte("DA", a.Delay);
        }
    }
    for (const auto& block : Library.SpriteBlocks) {
        WriteSection("SPRITE");
        WriteBlock("BIN", block.data(), int32_t(block.size()));
    }
    for (const auto& block : Library.TextureBlocks) {
        WriteSection("TEXTURE");
        WriteBlock("BIN", block.data(), int32_t(block.size()));
    }
    return CloseRecordFile();
}
