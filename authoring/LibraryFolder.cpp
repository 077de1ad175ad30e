#include "LibraryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "ColorQuantizer.h"
#include "Footprint.h"
#include "PngPicture.h"
#include "RegularFile.h"
#include "UnitDecors.h"
#include "CodePage1252.h"

namespace {

// Names are compared as the library compares them: ignoring the case of a to z.
std::string UpperAscii(std::string Text)
{
    for (char& c : Text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return Text;
}

// Index of the first sprite of that name, as the atoms find theirs; -1 when none.
int FindSpriteByName(const std::vector<TSpriteSource>& Sprites, const std::string& Name)
{
    const std::string wanted = UpperAscii(Name);
    for (size_t i = 0; i < Sprites.size(); ++i)
        if (UpperAscii(Sprites[i].Name) == wanted)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- writing

std::string Quote(const std::string& Utf8)
{
    std::string out = "\"";
    for (unsigned char c : Utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", c);
                out += hex;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::string QuoteCp1252(const std::string& Text) { return Quote(Utf8FromCp1252(Text)); }

template <class T>
std::string List(const T& Values)
{
    std::string out = "[";
    for (size_t i = 0; i < std::size(Values); ++i)
        out += (i ? ", " : "") + std::to_string(int(Values[i]));
    return out + "]";
}

// The manifest's text, one member a line, nested members indented.
class TManifestText {
public:
    void Open(int Depth, const std::string& Head) { Line(Depth, Head); }
    void Line(int Depth, const std::string& Text)
    {
        if (FPendingComma)
            FText += ",";
        if (!FText.empty())
            FText += "\n";
        FText += std::string(size_t(Depth) * 2, ' ') + Text;
        const char last = Text.empty() ? ' ' : Text.back();
        FPendingComma = last != '[' && last != '{';
    }
    void Close(int Depth, const char* Bracket)
    {
        FPendingComma = false;
        FText += "\n" + std::string(size_t(Depth) * 2, ' ') + Bracket;
        FPendingComma = true;
    }
    std::string Text() const { return FText + "\n"; }

private:
    std::string FText;
    bool FPendingComma = false;
};

std::string PaletteLine(const std::vector<TRgbColor>& Colors, size_t First, size_t Count)
{
    std::string out = "[";
    for (size_t i = 0; i < Count; ++i) {
        const TRgbColor c = First + i < Colors.size() ? Colors[First + i] : TRgbColor{};
        out += (i ? ", [" : "[") + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + "]";
    }
    return out + "]";
}

void WritePalettes(TManifestText& M, int Depth, const TPaletteSource& P)
{
    if (P.PaletteCount == 0) {
        M.Line(Depth, "\"Palettes\": []");
        return;
    }
    M.Open(Depth, "\"Palettes\": [");
    for (int p = 0; p < P.PaletteCount; ++p)
        M.Line(Depth + 1, PaletteLine(P.Colors, size_t(p) * size_t(P.ColorCount), size_t(P.ColorCount)));
    M.Close(Depth, "]");
}

// A file name for an asset's picture: the name's letters and digits, other
// characters as '_', never a name some file system reserves, unique within
// its folder ignoring letter case.
QString PictureFileName(const std::string& Name, const char* Fallback, QSet<QString>& Taken)
{
    QString base;
    for (QChar c : QString::fromStdString(Utf8FromCp1252(Name)))
        base += c.isLetterOrNumber() || c == '-' || c == '_' ? c : (c == '.' && !base.isEmpty() ? c : QChar('_'));
    while (base.endsWith('.'))
        base.chop(1);
    if (base.isEmpty())
        base = Fallback;
    static const QStringList reserved = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                         "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",
                                         "LPT8", "LPT9"};
    if (reserved.contains(base.section('.', 0, 0).toUpper()))
        base.prepend('_');
    QString name = base;
    for (int n = 2; Taken.contains(name.toCaseFolded()); ++n)
        name = base + "-" + QString::number(n);
    Taken.insert(name.toCaseFolded());
    return name + ".png";
}

// The PNG palette of a picture: entry 0 transparent, entry v the colour that
// image byte v shows with palette 0 (colour v - 1, kept within the set), as
// many entries as the picture's largest byte needs.
std::vector<uint32_t> PictureEntries(const TPaletteSource& P, const std::vector<uint8_t>& Pixels)
{
    const int largest = Pixels.empty() ? 0 : *std::max_element(Pixels.begin(), Pixels.end());
    const size_t colours = size_t(P.ColorCount) * size_t(P.PaletteCount);
    std::vector<uint32_t> entries{0};
    for (int v = 1; v <= std::max(int(P.PaletteCount > 0 ? P.ColorCount : 0), largest); ++v) {
        TRgbColor c;
        if (colours > 0)
            c = P.Colors[std::min(size_t(v - 1), std::min(colours, P.Colors.size()) - 1)];
        entries.push_back(0xFF000000u | uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B);
    }
    return entries;
}

// Frames side by side from frames stored one after the other.
std::vector<uint8_t> SideBySide(const std::vector<uint8_t>& Pixels, int Width, int Height, int Frames)
{
    std::vector<uint8_t> out(Pixels.size());
    const size_t w = size_t(Width), h = size_t(Height), rowBytes = w * size_t(Frames);
    for (size_t f = 0; f < size_t(Frames); ++f)
        for (size_t y = 0; y < h; ++y)
            std::copy_n(Pixels.begin() + long((f * h + y) * w), w, out.begin() + long(y * rowBytes + f * w));
    return out;
}

struct TPictureJob {
    QString Relative; // "sprites/NAME.png", empty for an asset without pixels
    const std::vector<uint8_t>* Pixels;
    const TPaletteSource* Palette;
    int Width, Height, Frames;
};

} // namespace

TFolderWriteResult WriteLibraryFolder(const TLibrarySources& Sources, const std::string& Folder,
                                      const TDecorsContainer* Loaded, const std::vector<std::string>& Protected)
{
    TFolderWriteResult result;
    const QDir folder(QString::fromStdString(Folder));
    std::vector<TPictureJob> sprites, textures;
    QSet<QString> takenSprites, takenTextures;
    for (const TSpriteSource& s : Sources.Sprites) {
        const bool drawn = s.Frames > 0 && s.Width > 0 && s.Height > 0;
        sprites.push_back({drawn ? "sprites/" + PictureFileName(s.Name, "sprite", takenSprites) : QString(), &s.Pixels,
                           &s.Palette, s.Width, s.Height, s.Frames});
    }
    for (const TTextureSource& t : Sources.Textures) {
        const bool drawn = t.Frames > 0 && t.Width > 0 && t.Height > 0;
        textures.push_back({drawn ? "textures/" + PictureFileName(t.Name, "texture", takenTextures) : QString(),
                            &t.Pixels, &t.Palette, t.Width, t.Height, t.Frames});
    }

    // Refuse before writing anything when an output is one of the inputs.
    std::vector<QString> outputs;
    for (const auto* jobs : {&sprites, &textures})
        for (const TPictureJob& j : *jobs)
            if (!j.Relative.isEmpty())
                outputs.push_back(folder.filePath(j.Relative));
    outputs.push_back(folder.filePath(ManifestFileName));
    for (const QString& out : outputs) {
        for (const std::string& in : Protected) {
            std::error_code ec;
            if (std::filesystem::equivalent(out.toStdString(), in, ec)) {
                result.Errors.push_back(out.toStdString() + ": is the input " + in + "; nothing written");
                return result;
            }
        }
    }
    // Nothing is written through a symbolic link: an output name, or a folder
    // the outputs go into, that is one would lead them out of the folder.
    std::vector<QString> folders;
    for (const char* sub : {"", "sprites", "textures"}) {
        const bool needed = !*sub || (std::string(sub) == "sprites" ? !takenSprites.isEmpty() : !takenTextures.isEmpty());
        if (needed)
            folders.push_back(*sub ? folder.filePath(sub) : QDir::cleanPath(QString::fromStdString(Folder)));
    }
    for (const auto* paths : {&folders, &outputs}) {
        for (const QString& path : *paths) {
            std::error_code ec;
            if (std::filesystem::is_symlink(std::filesystem::symlink_status(path.toStdString(), ec))) {
                result.Errors.push_back(path.toStdString() + ": is a symbolic link, which is not followed; nothing written");
                return result;
            }
        }
    }
    for (const QString& folderPath : folders) {
        std::error_code error;
        const std::string path = folderPath.toStdString();
        if (!std::filesystem::create_directories(path, error) && error) {
            result.Errors.push_back(path + ": cannot make the folder: " + error.message());
            return result;
        }
    }

    for (const auto* jobs : {&sprites, &textures}) {
        for (const TPictureJob& j : *jobs) {
            if (j.Relative.isEmpty())
                continue;
            const std::string file = folder.filePath(j.Relative).toStdString();
            const std::string error = WriteIndexedPng(file, j.Width * j.Frames, j.Height,
                                                      SideBySide(*j.Pixels, j.Width, j.Height, j.Frames),
                                                      PictureEntries(*j.Palette, *j.Pixels));
            if (!error.empty()) {
                result.Errors.push_back(file + ": cannot write: " + error);
                return result;
            }
            result.Files.push_back(file);
        }
    }

    TManifestText m;
    m.Open(0, "{");
    m.Open(1, "\"Decors\": [");
    for (size_t i = 0; i < Sources.Decors.size(); ++i) {
        const TDecorsSource& d = Sources.Decors[i];
        m.Open(2, "{");
        m.Line(3, "\"Code\": " + QuoteCp1252(d.Code));
        m.Line(3, "\"Group\": " + QuoteCp1252(d.Group));
        m.Line(3, "\"DepthMode\": " + std::to_string(d.DepthMode));
        TFootprintDrawing drawing;
        if (DrawFootprint(d.ColumnStart, d.ColumnLength, drawing)) {
            m.Open(3, "\"Footprint\": {");
            m.Open(4, "\"Rows\": [");
            for (const std::string& row : drawing.Rows)
                m.Line(5, Quote(row));
            m.Close(4, "]");
            m.Line(4, "\"Anchor\": [" + std::to_string(drawing.AnchorColumn) + ", " + std::to_string(drawing.AnchorRow) + "]");
            m.Close(3, "}");
        }
        m.Line(3, "\"ColumnStart\": " + List(d.ColumnStart));
        m.Line(3, "\"ColumnLength\": " + List(d.ColumnLength));
        if (Loaded && i < Loaded->FDecors.size()) {
            const TDecors& l = *Loaded->FDecors[i];
            m.Line(3, "\"MinColumn\": " + std::to_string(l.FMinColumn) + ", \"MaxColumn\": " + std::to_string(l.FMaxColumn) +
                          ", \"MinRow\": " + std::to_string(l.FMinRow) + ", \"MaxRow\": " + std::to_string(l.FMaxRow));
        }
        if (d.Atoms.empty()) {
            m.Line(3, "\"Atoms\": []");
        } else {
            m.Open(3, "\"Atoms\": [");
            for (const TAtomSource& a : d.Atoms) {
                const int sprite = FindSpriteByName(Sources.Sprites, a.Code);
                m.Line(4, "{\"Code\": " + QuoteCp1252(a.Code) + ", \"X\": " + std::to_string(a.X) +
                              ", \"Y\": " + std::to_string(a.Y) + ", \"FirstFrame\": " + std::to_string(a.FirstFrame) +
                              ", \"LastFrame\": " + std::to_string(a.LastFrame) +
                              ", \"Translucency\": " + std::to_string(a.Translucency) +
                              ", \"Flip\": " + std::to_string(a.Flip) + ", \"Delay\": " + std::to_string(a.Delay) +
                              ", \"Sprite\": " + (sprite < 0 ? std::string("null") : std::to_string(sprite)) + "}");
            }
            m.Close(3, "]");
        }
        m.Close(2, "}");
    }
    m.Close(1, "]");
    // What sprites and textures share: name, picture, sizes, palettes; Extra
    // writes what only sprites have.
    auto asset = [&](const std::string& Name, const TPictureJob& Job, const std::string& Extra, const int* Result) {
        m.Open(2, "{");
        m.Line(3, "\"Name\": " + QuoteCp1252(Name));
        if (!Job.Relative.isEmpty())
            m.Line(3, "\"Image\": " + Quote(Job.Relative.toStdString()));
        m.Line(3, "\"Frames\": " + std::to_string(Job.Frames) + ", \"Width\": " + std::to_string(Job.Width) +
                      ", \"Height\": " + std::to_string(Job.Height));
        if (!Extra.empty())
            m.Line(3, Extra);
        m.Line(3, "\"ColorCount\": " + std::to_string(Job.Palette->ColorCount) +
                      ", \"PaletteCount\": " + std::to_string(Job.Palette->PaletteCount));
        if (Result)
            m.Line(3, "\"Result\": " + std::to_string(*Result));
        WritePalettes(m, 3, *Job.Palette);
        m.Close(2, "}");
    };
    m.Open(1, "\"Sprites\": [");
    for (size_t i = 0; i < Sources.Sprites.size(); ++i) {
        const TSpriteSource& s = Sources.Sprites[i];
        const bool loaded = Loaded && i < Loaded->FSprites.size();
        asset(s.Name, sprites[i], "\"BandWidth\": " + std::to_string(s.BandWidth) + ", \"Spare\": " + std::to_string(s.Spare),
              loaded ? &Loaded->FSprites[i]->FLoadResult : nullptr);
    }
    m.Close(1, "]");
    m.Open(1, "\"Textures\": [");
    for (size_t i = 0; i < Sources.Textures.size(); ++i) {
        const bool loaded = Loaded && i < Loaded->FTextures.size();
        asset(Sources.Textures[i].Name, textures[i], "", loaded ? &Loaded->FTextures[i]->FLoadResult : nullptr);
    }
    m.Close(1, "]");
    m.Close(0, "}");

    const QString manifest = folder.filePath(ManifestFileName);
    QSaveFile file(manifest);
    const std::string text = m.Text();
    // Flushed before the commit, which does not look at how the last
    // buffered bytes were written: a full disk leaves no cut manifest.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.flush() || !file.commit()) {
        result.Errors.push_back(manifest.toStdString() + ": cannot write: " + file.errorString().toStdString());
        return result;
    }
    result.Files.push_back(manifest.toStdString());
    return result;
}

// ---------------------------------------------------------------- reading

namespace {

std::string IndexList(const std::vector<int>& Indices)
{
    std::string out;
    for (size_t i = 0; i < Indices.size(); ++i)
        out += (i == 0 ? "" : i + 1 == Indices.size() ? " and " : ", ") + std::to_string(Indices[i]);
    return out;
}

// A sprite has one transparent index, 0. An indexed picture whose tRNS makes
// other entries transparent (alpha below 128) has those pixels made index 0;
// where entry 0 is an opaque colour in use, its pixels move to a free index
// (one that no pixel uses then, the lowest), which takes entry 0's colour.
// When no index is free, or when KeepPalette (the manifest's palettes name
// the colours, which a move would change), the picture becomes a true-colour
// one, reduced as such. Note says what was done, empty when nothing was.
void MakeTransparentIndexZero(TPngPicture& Png, bool KeepPalette, std::string& Note)
{
    auto alpha = [&](size_t i) { return i < Png.Palette.size() ? Png.Palette[i] >> 24 : 255u; };
    std::vector<int> transparent;
    for (size_t i = 1; i < Png.Palette.size(); ++i)
        if (alpha(i) < 128)
            transparent.push_back(int(i));
    if (transparent.empty())
        return;
    bool used[256] = {};
    for (uint8_t v : Png.Indices)
        used[v] = true;
    bool clear[256] = {};
    for (int i : transparent)
        clear[i] = true;
    const bool zeroInUse = used[0] && alpha(0) >= 128;
    Note = "palette entr" + std::string(transparent.size() == 1 ? "y " : "ies ") + IndexList(transparent) +
           (transparent.size() == 1 ? " is" : " are") + " transparent (alpha below 128); ";
    int freeIndex = -1;
    for (int i = 1; i < 256 && zeroInUse && freeIndex < 0; ++i)
        if (!used[i] || clear[i])
            freeIndex = i;
    if (zeroInUse && (KeepPalette || freeIndex < 0)) {
        // Entry 0 is a colour of the picture: the true colours keep it.
        Png.Quads.resize(Png.Indices.size());
        for (size_t i = 0; i < Png.Indices.size(); ++i)
            Png.Quads[i] = Png.Indices[i] < Png.Palette.size() ? Png.Palette[Png.Indices[i]] : 0xFF000000u;
        Png.Indexed = false;
        Png.Indices.clear();
        Note += "since entry 0 is an opaque colour in use and " +
                std::string(KeepPalette ? "the manifest gives the palettes" : "no index is free") +
                ", the picture is reduced as a true-colour one";
        return;
    }
    for (uint8_t& v : Png.Indices)
        v = clear[v] ? 0 : zeroInUse && v == 0 ? uint8_t(freeIndex) : v;
    Note += "their pixels are made index 0, the transparent one";
    if (zeroInUse) {
        if (size_t(freeIndex) >= Png.Palette.size())
            Png.Palette.resize(size_t(freeIndex) + 1, 0xFF000000u);
        Png.Palette[size_t(freeIndex)] = Png.Palette[0] | 0xFF000000u;
        Note += ", and the opaque colour of entry 0 moves to index " + std::to_string(freeIndex);
    }
}

class TManifestReader {
public:
    TManifestReader(const QDir& Folder, const TManifestOptions& Options, TManifestReadResult& Result)
        : FFolder(Folder), FOptions(Options), FResult(Result)
    {
    }

    void Read(const QJsonObject& Root)
    {
        Keys(Root, "", {"Decors", "Sprites", "Textures"});
        const QJsonArray decors = Array(Root, "Decors", "", 65535);
        const QJsonArray sprites = Array(Root, "Sprites", "", 65535);
        const QJsonArray textures = Array(Root, "Textures", "", 65535);
        for (qsizetype i = 0; i < sprites.size(); ++i)
            if (const auto o = Object(sprites[i], "/Sprites" + Index(i)))
                Sprite(*o, "/Sprites" + Index(i));
        for (qsizetype i = 0; i < textures.size(); ++i)
            if (const auto o = Object(textures[i], "/Textures" + Index(i)))
                Texture(*o, "/Textures" + Index(i));
        std::map<std::string, std::string> codes;
        for (qsizetype i = 0; i < decors.size(); ++i) {
            const std::string path = "/Decors" + Index(i);
            if (const auto o = Object(decors[i], path)) {
                Decors(*o, path);
                const std::string code = UpperAscii(FResult.Sources.Decors.back().Code);
                if (o->contains("Code") && !codes.emplace(code, path).second)
                    Error(path + "/Code", "the code " + Shown(FResult.Sources.Decors.back().Code) + " is already that of " +
                                              codes[code] + " (codes are compared ignoring case)");
            }
        }
        // Sprites have their names now; every atom must find its sprite,
        // unless the manifest says it has none ("Sprite": null).
        for (const TPendingAtom& a : FAtoms)
            if (!a.NoSprite && FindSpriteByName(FResult.Sources.Sprites, a.Code) < 0)
                Error(a.Path + "/Code", "no sprite is named " + Shown(a.Code) +
                                            " (for an atom that is meant to have none, give \"Sprite\": null)");
        std::map<std::string, std::string> names;
        for (size_t i = 0; i < FResult.Sources.Sprites.size(); ++i) {
            const std::string name = UpperAscii(FResult.Sources.Sprites[i].Name);
            if (!names.emplace(name, "/Sprites" + Index(qsizetype(i))).second)
                FResult.Warnings.push_back("/Sprites" + Index(qsizetype(i)) + "/Name: " +
                                           Shown(FResult.Sources.Sprites[i].Name) + " is also the name of " + names[name] +
                                           ", which the atoms of that name find first");
        }
    }

private:
    struct TPendingAtom {
        std::string Path, Code;
        bool NoSprite;
    };

    static std::string Index(qsizetype I)
    {
        std::string token(1, '/');
        token += std::to_string(I);
        return token;
    }
    static std::string Shown(const std::string& Cp1252) { return "\"" + Utf8FromCp1252(Cp1252) + "\""; }
    // A refusal at the JSON Pointer Path ("" for the manifest as a whole).
    void Error(const std::string& Path, const std::string& Message)
    {
        FResult.Errors.push_back(Path.empty() ? Message : Path + ": " + Message);
    }
    // "Rows[2]" as the pointer tokens "Rows/2".
    static std::string FootprintPointer(std::string Where)
    {
        for (char& c : Where)
            if (c == '[')
                c = '/';
        Where.erase(std::remove(Where.begin(), Where.end(), ']'), Where.end());
        return Where;
    }

    static const char* TypeName(const QJsonValue& V)
    {
        switch (V.type()) {
        case QJsonValue::Null: return "null";
        case QJsonValue::Bool: return "a boolean";
        case QJsonValue::Double: return "a number";
        case QJsonValue::String: return "a string";
        case QJsonValue::Array: return "a list";
        case QJsonValue::Object: return "an object";
        default: return "nothing";
        }
    }

    void Keys(const QJsonObject& O, const std::string& Path, std::initializer_list<const char*> Known)
    {
        for (auto it = O.begin(); it != O.end(); ++it) {
            const std::string key = it.key().toStdString();
            if (std::none_of(Known.begin(), Known.end(), [&](const char* k) { return key == k; }))
                Error(Path, "unknown key \"" + key + "\"");
        }
    }

    std::optional<QJsonObject> Object(const QJsonValue& V, const std::string& Path)
    {
        if (V.isObject())
            return V.toObject();
        Error(Path, std::string("must be an object, not ") + TypeName(V));
        return std::nullopt;
    }

    QJsonArray Array(const QJsonObject& O, const char* Key, const std::string& Path, qsizetype Max)
    {
        if (!O.contains(Key))
            return {};
        const QJsonValue v = O[Key];
        if (!v.isArray()) {
            Error(Path + "/" + Key, std::string("must be a list, not ") + TypeName(v));
            return {};
        }
        if (v.toArray().size() > Max) {
            Error(Path + "/" + Key, "holds " + std::to_string(v.toArray().size()) + " entries, at most " +
                                        std::to_string(Max) + " are allowed");
            return {};
        }
        return v.toArray();
    }

    // An integer within Min..Max; nothing (and an error) otherwise.
    std::optional<long long> Integer(const QJsonValue& V, const std::string& Path, long long Min, long long Max)
    {
        const double d = V.toDouble();
        if (!V.isDouble() || std::floor(d) != d) {
            Error(Path, std::string("must be an integer, not ") + (V.isDouble() ? "a fraction" : TypeName(V)));
            return std::nullopt;
        }
        if (d < double(Min) || d > double(Max)) {
            Error(Path, (std::abs(d) < 1e15 ? std::to_string((long long)d) : std::string("the value")) + " is out of range " +
                            std::to_string(Min) + ".." + std::to_string(Max));
            return std::nullopt;
        }
        return (long long)d;
    }

    template <class T>
    bool Field(const QJsonObject& O, const char* Key, const std::string& Path, long long Min, long long Max, T& Out)
    {
        if (!O.contains(Key))
            return false;
        const auto v = Integer(O[Key], Path + "/" + Key, Min, Max);
        if (v)
            Out = T(*v);
        return v.has_value();
    }

    // A string in code page 1252 of at most MaxLength bytes (0: any length).
    std::optional<std::string> Text(const QJsonValue& V, const std::string& Path, size_t MaxLength = 0)
    {
        if (!V.isString()) {
            Error(Path, std::string("must be a string, not ") + TypeName(V));
            return std::nullopt;
        }
        const std::optional<std::string> text = Cp1252FromUtf8(V.toString().toStdString());
        if (!text) {
            Error(Path, "\"" + V.toString().toStdString() + "\" holds a character that code page 1252 cannot hold");
            return std::nullopt;
        }
        if (MaxLength > 0 && text->size() > MaxLength) {
            Error(Path, "\"" + V.toString().toStdString() + "\" is " + std::to_string(text->size()) +
                            " characters long, at most " + std::to_string(MaxLength) + " are allowed");
            return std::nullopt;
        }
        return text;
    }

    void TextField(const QJsonObject& O, const char* Key, const std::string& Path, std::string& Out)
    {
        if (O.contains(Key))
            if (const auto t = Text(O[Key], Path + "/" + Key))
                Out = *t;
    }

    void Required(const QJsonObject& O, const char* Key, const std::string& Path)
    {
        if (!O.contains(Key))
            Error(Path, std::string("the key \"") + Key + "\" is missing");
    }

    template <size_t N, class T>
    bool IntegerList(const QJsonObject& O, const char* Key, const std::string& Path, long long Min, long long Max,
                     std::array<T, N>& Out)
    {
        if (!O.contains(Key))
            return false;
        const std::string path = Path + "/" + Key;
        const QJsonValue v = O[Key];
        if (!v.isArray() || v.toArray().size() != qsizetype(N)) {
            Error(path, "must be a list of " + std::to_string(N) + " integers");
            return false;
        }
        bool ok = true;
        for (qsizetype i = 0; i < qsizetype(N); ++i) {
            const auto e = Integer(v.toArray()[i], path + Index(i), Min, Max);
            if (e)
                Out[size_t(i)] = T(*e);
            ok &= e.has_value();
        }
        return ok;
    }

    void Decors(const QJsonObject& O, const std::string& Path)
    {
        TDecorsSource d;
        Keys(O, Path, {"Code", "Group", "DepthMode", "Footprint", "ColumnStart", "ColumnLength", "Atoms", "MinColumn",
                       "MaxColumn", "MinRow", "MaxRow"});
        Required(O, "Code", Path);
        TextField(O, "Code", Path, d.Code);
        TextField(O, "Group", Path, d.Group);
        Field(O, "DepthMode", Path, 0, 255, d.DepthMode);
        const bool starts = IntegerList(O, "ColumnStart", Path, -128, 127, d.ColumnStart);
        const bool lengths = IntegerList(O, "ColumnLength", Path, 0, 255, d.ColumnLength);
        if (O.contains("Footprint")) {
            TColumnStarts start{};
            TColumnLengths length{};
            if (Footprint(O["Footprint"], Path + "/Footprint", start, length)) {
                if ((starts && start != d.ColumnStart) || (lengths && length != d.ColumnLength))
                    Error(Path + "/Footprint", "draws another footprint than ColumnStart and ColumnLength; "
                                               "give one of the two forms, or both alike");
                d.ColumnStart = start;
                d.ColumnLength = length;
            }
        }
        const QJsonArray atoms = Array(O, "Atoms", Path, 255);
        for (qsizetype i = 0; i < atoms.size(); ++i) {
            const std::string path = Path + "/Atoms" + Index(i);
            const auto a = Object(atoms[i], path);
            if (!a)
                continue;
            TAtomSource atom;
            Keys(*a, path, {"Code", "X", "Y", "FirstFrame", "LastFrame", "Translucency", "Flip", "Delay", "Sprite"});
            TextField(*a, "Code", path, atom.Code);
            Field(*a, "X", path, -32768, 32767, atom.X);
            Field(*a, "Y", path, -32768, 32767, atom.Y);
            Field(*a, "FirstFrame", path, 0, 255, atom.FirstFrame);
            Field(*a, "LastFrame", path, 0, 255, atom.LastFrame);
            Field(*a, "Translucency", path, 0, 255, atom.Translucency);
            Field(*a, "Flip", path, 0, 255, atom.Flip);
            Field(*a, "Delay", path, 0, 255, atom.Delay);
            FAtoms.push_back({path, atom.Code, a->contains("Sprite") && (*a)["Sprite"].isNull()});
            d.Atoms.push_back(atom);
        }
        FResult.Sources.Decors.push_back(std::move(d));
    }

    bool Footprint(const QJsonValue& V, const std::string& Path, TColumnStarts& Start, TColumnLengths& Length)
    {
        const auto o = Object(V, Path);
        if (!o)
            return false;
        Keys(*o, Path, {"Rows", "Anchor"});
        Required(*o, "Rows", Path);
        Required(*o, "Anchor", Path);
        TFootprintDrawing drawing;
        bool ok = o->contains("Rows") && o->contains("Anchor");
        const QJsonArray rows = Array(*o, "Rows", Path, 1000);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto row = Text(rows[i], Path + "/Rows" + Index(i));
            ok &= row.has_value();
            drawing.Rows.push_back(row.value_or(""));
        }
        std::array<int, 2> anchor{};
        ok &= IntegerList(*o, "Anchor", Path, -1000, 1000, anchor);
        if (!ok)
            return false;
        drawing.AnchorColumn = anchor[0];
        drawing.AnchorRow = anchor[1];
        const std::vector<TFootprintError> errors = ReadFootprint(drawing, Start, Length);
        for (const TFootprintError& e : errors)
            Error(Path + "/" + FootprintPointer(e.Where), e.Message);
        return errors.empty();
    }

    // The palette set of "Palettes": lists of [r, g, b] colours, as many in each.
    std::optional<TPaletteSource> Palettes(const QJsonObject& O, const std::string& Path)
    {
        if (!O.contains("Palettes"))
            return std::nullopt;
        const std::string path = Path + "/Palettes";
        const QJsonArray sets = Array(O, "Palettes", Path, 255);
        TPaletteSource p;
        p.PaletteCount = int(sets.size());
        bool ok = O["Palettes"].isArray() && sets.size() == O["Palettes"].toArray().size();
        for (qsizetype i = 0; i < sets.size(); ++i) {
            const std::string at = path + Index(i);
            if (!sets[i].isArray() || sets[i].toArray().size() > 255) {
                Error(at, "must be a list of at most 255 colours");
                ok = false;
                continue;
            }
            const QJsonArray colours = sets[i].toArray();
            if (i == 0)
                p.ColorCount = int(colours.size());
            else if (colours.size() != p.ColorCount) {
                Error(at, "has " + std::to_string(colours.size()) + " colours, the first palette " +
                              std::to_string(p.ColorCount) + "; every palette of a set has as many");
                ok = false;
            }
            for (qsizetype k = 0; k < colours.size(); ++k) {
                const std::string c = at + Index(k);
                if (!colours[k].isArray() || colours[k].toArray().size() != 3) {
                    Error(c, "must be a colour [red, green, blue]");
                    ok = false;
                    continue;
                }
                int rgb[3] = {0, 0, 0};
                for (qsizetype n = 0; n < 3; ++n) {
                    const auto v = Integer(colours[k].toArray()[n], c + Index(n), 0, 255);
                    ok &= v.has_value();
                    rgb[n] = int(v.value_or(0));
                }
                p.Colors.push_back({uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])});
            }
        }
        if (!ok)
            return TPaletteSource{0, 0, {}};
        return p;
    }

    // What sprites and textures share: the picture, its frames and palettes.
    struct TPicture {
        std::string Name;
        int Frames = 0, Width = 0, Height = 0;
        std::vector<uint8_t> Pixels; // frame after frame
        TPaletteSource Palette{0, 0, {}};
    };

    bool Picture(const QJsonObject& O, const std::string& Path, bool Transparency, long long MaxFrames, TPicture& P)
    {
        const size_t errors = FResult.Errors.size();
        Required(O, "Name", Path);
        Required(O, "Frames", Path);
        if (O.contains("Name"))
            if (const auto n = Text(O["Name"], Path + "/Name", 23))
                P.Name = *n;
        Field(O, "Frames", Path, 0, MaxFrames, P.Frames);
        const bool width = Field(O, "Width", Path, 0, 65535, P.Width);
        const bool height = Field(O, "Height", Path, 0, 65535, P.Height);
        const std::optional<TPaletteSource> palettes = Palettes(O, Path);
        // The picture's path is a file name, not a library string: any UTF-8 will do.
        if (O.contains("Image") && !O["Image"].isString())
            Error(Path + "/Image", std::string("must be a string, not ") + TypeName(O["Image"]));
        if (FResult.Errors.size() != errors)
            return false;

        if (!O.contains("Image")) {
            // Only frames without pixels need no picture.
            if (P.Frames > 0 && !(width && P.Width == 0) && !(height && P.Height == 0)) {
                Error(Path, "the key \"Image\" is missing");
                return false;
            }
            P.Pixels.assign(size_t(P.Width) * size_t(P.Height) * size_t(P.Frames), 0);
            if (palettes)
                P.Palette = *palettes;
            return true;
        }
        if (P.Frames == 0) {
            Error(Path + "/Frames", "a picture holds at least 1 frame");
            return false;
        }
        const QString file = FFolder.filePath(O["Image"].toString());
        FResult.Inputs.push_back(file.toStdString());
        TPngPicture png;
        const std::string failure = ReadPngPicture(file.toStdString(), png);
        for (const std::string& w : png.Warnings)
            FResult.Warnings.push_back(Path + "/Image: " + file.toStdString() + ": " + w);
        if (!failure.empty()) {
            Error(Path + "/Image", "cannot read " + file.toStdString() + ": " + failure);
            return false;
        }
        if (png.Width % P.Frames != 0) {
            Error(Path + "/Frames", "the picture is " + std::to_string(png.Width) + " pixels wide, which " +
                                        std::to_string(P.Frames) + " frames side by side cannot share");
            return false;
        }
        const int frameWidth = png.Width / P.Frames;
        if (width && P.Width != frameWidth) {
            Error(Path + "/Width", "the picture's frames are " + std::to_string(frameWidth) + " pixels wide, not " +
                                       std::to_string(P.Width));
            return false;
        }
        if (height && P.Height != png.Height) {
            Error(Path + "/Height", "the picture is " + std::to_string(png.Height) + " pixels high, not " +
                                        std::to_string(P.Height));
            return false;
        }
        if (frameWidth > 65535 || png.Height > 65535) {
            Error(Path + "/Image", "frames are at most 65535 x 65535 pixels");
            return false;
        }
        P.Width = frameWidth;
        P.Height = png.Height;
        if (png.Indexed && Transparency) {
            std::string note;
            MakeTransparentIndexZero(png, palettes.has_value(), note);
            if (!note.empty())
                FResult.Warnings.push_back(Path + "/Image: " + file.toStdString() + ": " + note);
        }

        std::vector<uint8_t> bytes;
        if (png.Indexed) {
            bytes = std::move(png.Indices);
            if (palettes) {
                P.Palette = *palettes;
            } else {
                P.Palette = {int(png.Palette.size()) - 1, 1, {}};
                for (size_t i = 1; i < png.Palette.size(); ++i)
                    P.Palette.Colors.push_back({uint8_t(png.Palette[i] >> 16), uint8_t(png.Palette[i] >> 8), uint8_t(png.Palette[i])});
            }
        } else {
            TQuantizeOptions options;
            options.Transparency = Transparency;
            options.Dither = FOptions.Dither;
            if (palettes) {
                // Given palettes stay; the picture takes the nearest colours of the first.
                P.Palette = *palettes;
                std::vector<TRgbColor> first;
                if (P.Palette.PaletteCount > 0)
                    first.assign(P.Palette.Colors.begin(), P.Palette.Colors.begin() + P.Palette.ColorCount);
                const bool opaque = std::any_of(png.Quads.begin(), png.Quads.end(),
                                                [&](uint32_t q) { return !Transparency || q >> 24 >= 128; });
                if (first.empty() && opaque) {
                    Error(Path + "/Palettes", "has no colour for the picture's pixels");
                    return false;
                }
                bytes = MapToPalette(png.Quads.data(), png.Width, png.Height, frameWidth, first, options);
            } else {
                TIndexedPicture q = QuantizePicture(png.Quads.data(), png.Width, png.Height, frameWidth, options);
                bytes = std::move(q.Bytes);
                P.Palette = {int(q.Palette.size()), 1, std::move(q.Palette)};
            }
        }
        // Frames one after the other, as the blocks store them.
        P.Pixels.resize(bytes.size());
        const size_t w = size_t(frameWidth), h = size_t(png.Height), row = size_t(png.Width);
        for (size_t f = 0; f < size_t(P.Frames); ++f)
            for (size_t y = 0; y < h; ++y)
                std::copy_n(bytes.begin() + long(y * row + f * w), w, P.Pixels.begin() + long((f * h + y) * w));
        return true;
    }

    void Sprite(const QJsonObject& O, const std::string& Path)
    {
        Keys(O, Path, {"Name", "Image", "Frames", "Width", "Height", "BandWidth", "Spare", "Palettes", "ColorCount",
                       "PaletteCount", "Result"});
        TSpriteSource s;
        TPicture p;
        const bool ok = Picture(O, Path, true, 255, p);
        Field(O, "Spare", Path, 0, 65535, s.Spare);
        if (Field(O, "BandWidth", Path, 0, 65535, s.BandWidth) && s.BandWidth == 0 && ok && p.Frames > 0)
            Error(Path + "/BandWidth", "must be at least 1 for a sprite with frames");
        s.Name = p.Name;
        s.Frames = p.Frames;
        s.Width = p.Width;
        s.Height = p.Height;
        s.Pixels = std::move(p.Pixels);
        s.Palette = std::move(p.Palette);
        FResult.Sources.Sprites.push_back(std::move(s));
    }

    void Texture(const QJsonObject& O, const std::string& Path)
    {
        Keys(O, Path, {"Name", "Image", "Frames", "Width", "Height", "Palettes", "ColorCount", "PaletteCount", "Result"});
        TTextureSource t;
        TPicture p;
        Picture(O, Path, false, 65535, p);
        t.Name = p.Name;
        t.Frames = p.Frames;
        t.Width = p.Width;
        t.Height = p.Height;
        t.Pixels = std::move(p.Pixels);
        t.Palette = std::move(p.Palette);
        FResult.Sources.Textures.push_back(std::move(t));
    }

    QDir FFolder;
    const TManifestOptions& FOptions;
    TManifestReadResult& FResult;
    std::vector<TPendingAtom> FAtoms;
};

} // namespace

TManifestReadResult ReadLibraryManifest(const std::string& ManifestFile, const TManifestOptions& Options)
{
    std::vector<uint8_t> content;
    std::string failure;
    if (!ReadRegularFile(ManifestFile, content, failure)) {
        TManifestReadResult result;
        result.Inputs.push_back(ManifestFile);
        result.Errors.push_back("cannot read: " + failure);
        return result;
    }
    return ReadLibraryManifestText(std::string(content.begin(), content.end()), ManifestFile,
                                   QFileInfo(QString::fromStdString(ManifestFile)).absolutePath().toStdString(), Options);
}

TManifestReadResult ReadLibraryManifestText(const std::string& Text, const std::string& ManifestName,
                                            const std::string& Folder, const TManifestOptions& Options)
{
    TManifestReadResult result;
    if (!ManifestName.empty())
        result.Inputs.push_back(ManifestName);
    QByteArray bytes = QByteArray::fromStdString(Text);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3); // the byte order mark some editors put before UTF-8
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        const QByteArray before = bytes.left(parse.offset);
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = parse.offset - (before.lastIndexOf('\n') + 1) + 1;
        result.Errors.push_back("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                                parse.errorString().toStdString());
        return result;
    }
    if (!document.isObject()) {
        result.Errors.push_back("must be an object");
        return result;
    }
    TManifestReader(QDir(QString::fromStdString(Folder)), Options, result).Read(document.object());
    return result;
}
