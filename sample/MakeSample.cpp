// Makes the bundled sample in two steps around rpg-tool pack: the sources of
// a decors library (procedural pictures as PNG files and the manifest), then,
// once the library is packed, a scenario of two painted, furnished scenes
// that uses it.
//
// usage: rpg_make_sample sources FOLDER   (writes FOLDER/library.json and its pictures)
//        rpg_make_sample scenario FOLDER  (writes FOLDER/sample.sco, reading FOLDER/sample.dec,
//                                          and the silent music and sound files it names)

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "LibraryFolder.h"
#include "SampleArt.h"
#include "UnitScene.h"

namespace {

// Both scenes store this bare name as their DecorsFile, so it resolves against the current
// directory, which main sets for the loading.
constexpr const char* LibraryName = "sample.dec";

// The values are positions in lib.Textures, so their order must stay that of the texture list in
// WriteLibrarySources: grass 0, sand 1, water 2, paving 3.
enum TTextureIndex { Herbe, Sable, Eau, Paves };

// A decors whose footprint covers columns first..last, rows start..start+length-1.
TDecorsSource Decors(const std::string& code, const std::string& group, int mode, int first, int last, int start,
                     int length)
{
    TDecorsSource d;
    d.Code = code;
    d.Group = group;
    d.DepthMode = uint8_t(mode);
    // The arrays begin at column -10, hence the shift: MAISON's columns -3 to 3 land in entries 7
    // to 13.
    for (int c = first; c <= last; ++c) {
        d.ColumnStart[size_t(c + 10)] = int8_t(start);
        d.ColumnLength[size_t(c + 10)] = uint8_t(length);
    }
    return d;
}

// An atom that stands its sprite's bottom-centre point baseY pixels above the
// sprite's bottom edge on the object's anchor, moved by (dx, dy).
TAtomSource Atom(const std::string& sprite, int baseY, int dx = 0, int dy = 0, int lastFrame = 0, int delay = 0)
{
    TAtomSource a;
    a.Code = sprite;
    a.X = int16_t(-12 + dx);
    // For BOSQUET's pine, baseY 3 and dy -10 give Y = -12 + 3 - 10 = -19, and dx -30 gives X =
    // -42.
    a.Y = int16_t(-12 + baseY + dy);
    a.FirstFrame = 0;
    a.LastFrame = uint8_t(lastFrame);
    a.Delay = uint8_t(delay);
    return a;
}

// Writes the library's sources into folder; false (with a message) on failure.
bool WriteLibrarySources(const std::string& folder)
{
    TLibrarySources lib;
    const TArtPicture sprites[] = {MakeTreeSprite(),     MakePineSprite(),    MakeRockSprite(),
                                   MakeHouseSprite(),    MakeTorchSprite(),   MakeFountainSprite(),
                                   MakeFlowersSprite(),  MakeBirdsSprite()};
    for (const TArtPicture& s : sprites)
        lib.Sprites.push_back(SpriteSourceOf(s));
    for (const TArtPicture& t : {MakeGrassTexture(), MakeSandTexture(), MakeWaterTexture(), MakePavingTexture()})
        lib.Textures.push_back(TextureSourceOf(t));

    TDecorsSource arbre = Decors("ARBRE", "Vegetation", 2, 0, 0, 0, 1);
    arbre.Atoms.push_back(Atom("Arbre", 5));
    TDecorsSource sapin = Decors("SAPIN", "Vegetation", 2, 0, 0, 0, 1);
    sapin.Atoms.push_back(Atom("Sapin", 3));
    TDecorsSource bosquet = Decors("BOSQUET", "Vegetation", 2, -2, 2, -1, 2);
    bosquet.Atoms.push_back(Atom("Sapin", 3, -30, -10));
    bosquet.Atoms.push_back(Atom("Arbre", 5, 20, -4));
    bosquet.Atoms.push_back(Atom("Rocher", 2, -10, 6));
    TDecorsSource rocher = Decors("ROCHER", "Mineral", 2, -1, 1, -1, 2);
    rocher.Atoms.push_back(Atom("Rocher", 4));
    TDecorsSource maison = Decors("MAISON", "Batiments", 2, -3, 3, -5, 6);
    maison.Atoms.push_back(Atom("Maison", 4));
    TDecorsSource torche = Decors("TORCHE", "Batiments", 2, 0, 0, 0, 1);
    // Last frame 3 covers the four frames of the torch picture; a change of its frame count has to
    // be followed here.
    torche.Atoms.push_back(Atom("Torche", 2, 0, 0, 3, 0));
    TDecorsSource fontaine = Decors("FONTAINE", "Batiments", 2, -2, 2, -2, 4);
    fontaine.Atoms.push_back(Atom("Fontaine", 8, 0, 0, 3, 1));
    // A length of 0 leaves the footprint without rows, although column 0 is filled in.
    TDecorsSource fleurs = Decors("FLEURS", "Vegetation", 0, 0, 0, 0, 0);
    fleurs.Atoms.push_back(Atom("Fleurs", 15));
    TDecorsSource oiseaux = Decors("OISEAUX", "Animaux", 1, 0, 0, 0, 0);
    oiseaux.Atoms.push_back(Atom("Oiseaux", 0, 0, -140, 1, 3));
    lib.Decors = {arbre, sapin, bosquet, rocher, maison, torche, fontaine, fleurs, oiseaux};
    const TFolderWriteResult written = WriteLibraryFolder(lib, folder, nullptr, {});
    for (const std::string& e : written.Errors)
        std::fprintf(stderr, "rpg_make_sample: %s\n", e.c_str());
    return written.Errors.empty();
}

// Cell word of tile (1..) of a texture, in the texture's own orientation.
void Paint(TObjetScene& scene, int c0, int r0, int c1, int r1, int texture, int frames, int seed)
{
    // Both corners are included, and a later call replaces the cells of an earlier one, so the
    // scenes paint the broad ground first and the details over it.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            // The tile is a hash of cell and seed, so a new run paints the same scene. The product
            // wraps at 32 bits, its upper half is taken modulo frames, and 1 is added. Cell (0, 0)
            // with seed 1 and 4 frames: 31 * 2654435761 wraps to 683129967, the shift leaves
            // 10423, modulo 4 is 3, so tile 4. Callers pass the texture's own frame count, which
            // must not be 0.
            const int tile = 1 + int((uint32_t(c * 7919 + r * 104729 + seed * 31) * 2654435761u >> 16) % uint32_t(frames));
            scene.SetCell(c, r, texture, tile, true, true);
        }
}

// Appends in call order; sorting waits for LoadDecorsLibrary in main. The name becomes the
// object's Code, by which an action refers to it. Coordinates are cut to 16 unsigned bits, so they
// must not be negative: -1 would become 65535.
void Place(TObjetScene& scene, const std::string& code, int x, int y, bool reversed = false,
           const std::string& group = "", const std::string& name = "")
{
    auto obj = std::make_unique<TObjetDecors>(&scene);
    obj->DecorsCode = code;
    obj->X = uint16_t(x);
    obj->Y = uint16_t(y);
    obj->Reversed = reversed;
    obj->Group = group;
    obj->Code = name;
    scene.DecorsObjects.push_back(std::move(obj));
}

// The object is the Code given to Place, such as "Maison-1", or empty for an action tied to none;
// directions is a mask of dir flags.
void AddAction(TObjetScene& scene, const std::string& code, const std::string& caption, int x, int y, int w, int h,
               uint8_t directions, const std::string& object)
{
    TAction* a = scene.AddAction();
    scene.UpdateAction(a, code, caption, object, directions);
    a->X = uint16_t(x);
    a->Y = uint16_t(y);
    a->Width = uint16_t(w);
    a->Height = uint16_t(h);
}

// Repeating is no parameter, being set for each sound made here. The radius is narrowed to 8 bits,
// so 255 is the largest that survives; the scenes use 15 to 40.
void AddSound(TObjetScene& scene, const std::string& code, const std::string& file, const std::string& group, int x,
              int y, int radius, bool automatic, uint16_t waitMin, uint16_t waitAmplitude)
{
    TBruitage* b = scene.AddBruitage();
    b->Code = code;
    b->FileName = file;
    b->Group = group;
    b->X = uint16_t(x);
    b->Y = uint16_t(y);
    b->Radius = uint8_t(radius);
    b->Automatic = automatic;
    b->Repeating = true;
    b->WaitMin = waitMin;
    b->WaitAmplitude = waitAmplitude;
}

void MakeVillage(TObjetScene& s)
{
    s.DecorsFile = LibraryName;
    s.MusicFile = "village.mid";
    s.AmbianceFile = "campagne.wav";
    s.StartX = 41;
    s.StartY = 60;
    s.StartDirection = 2;
    s.ActiveAtStart = true;
    s.SetSize(14, 12);
    Paint(s, 0, 0, 13, 11, Herbe, 4, 1);
    Paint(s, 9, 0, 13, 4, Sable, 3, 2);   // the pond's shore
    // Set one cell in from the sand's border, so a ring of shore remains around the water.
    Paint(s, 10, 1, 12, 3, Eau, 4, 3);    // the pond
    Paint(s, 0, 5, 4, 5, Sable, 3, 4);    // the path to the west
    Paint(s, 6, 8, 7, 11, Sable, 3, 5);   // the path to the south
    Paint(s, 5, 4, 8, 7, Paves, 3, 6);    // the plaza

    // Objects stand on a finer grid than the painted cells: their x goes up to 78 here, while the
    // columns end at 13.
    Place(s, "MAISON", 12, 24, false, "Village", "Maison-1");
    Place(s, "FONTAINE", 41, 36, false, "Place", "Fontaine-1");
    Place(s, "TORCHE", 32, 27, false, "Place", "Torche-1");
    Place(s, "TORCHE", 50, 27, false, "Place", "Torche-2");
    Place(s, "TORCHE", 32, 46, false, "Place", "Torche-3");
    Place(s, "TORCHE", 50, 46, false, "Place", "Torche-4");
    const int trees[][3] = {{4, 40, 0},  {9, 52, 1},  {16, 64, 0}, {22, 44, 1}, {26, 10, 0}, {34, 8, 1},
                            {60, 60, 0}, {66, 52, 1}, {72, 66, 0}, {78, 58, 1}, {58, 16, 0}, {20, 60, 1},
                            {2, 14, 0},  {62, 36, 1}, {76, 40, 0}};
    int n = 1;
    for (const auto& t : trees) {
        // Numbers divisible by 3 become pines (3, 6, 9, 12 and 15), while the names run from
        // Arbre-1 to Arbre-15 whatever the kind.
        Place(s, (n % 3) ? "ARBRE" : "SAPIN", t[0], t[1], t[2] != 0, "Foret", "Arbre-" + std::to_string(n));
        ++n;
    }
    Place(s, "BOSQUET", 44, 64, false, "Foret", "Bosquet-1");
    Place(s, "BOSQUET", 70, 26, true, "Foret");
    Place(s, "ROCHER", 61, 8, false, "", "Rocher-1");
    Place(s, "ROCHER", 74, 5, true);
    Place(s, "ROCHER", 56, 28);
    for (const auto& f : {std::pair{20, 30}, {24, 32}, {38, 56}, {54, 62}, {10, 66}, {64, 46}})
        Place(s, "FLEURS", f.first, f.second, false, "Fleurs");
    Place(s, "OISEAUX", 30, 30, false, "Ciel", "Oiseaux-1");
    Place(s, "OISEAUX", 64, 50, true, "Ciel", "Oiseaux-2");

    AddAction(s, "PORTE", "Entrer dans la maison", 11, 24, 3, 1, dirUp | dirUpLeft | dirUpRight, "Maison-1");
    AddAction(s, "SORTIE", "Vers la plage", 35, 70, 14, 2, dirDown | dirDownLeft | dirDownRight, "");
    // \xE0 is a single byte, the accented a of Latin-1, and the space after it ends the
    // hexadecimal escape. 0xFF sets all eight direction bits.
    AddAction(s, "BOIRE", "Boire \xE0 la fontaine", 38, 38, 7, 2, 0xFF, "Fontaine-1");
    AddSound(s, "EAU", "fontaine.wav", "Place", 41, 36, 20, true, 0, 0);
    AddSound(s, "CHANT", "oiseaux.wav", "Nature", 66, 56, 30, true, 40, 60);
    AddSound(s, "GRILLON", "grillon.wav", "Nature", 10, 60, 15, true, 10, 20);
}

// StartDirection and ActiveAtStart keep their defaults here, as the village is the scene marked
// active at the start.
void MakeBeach(TObjetScene& s)
{
    s.DecorsFile = LibraryName;
    s.MusicFile = "plage.mid";
    s.AmbianceFile = "vagues.wav";
    s.StartX = 40;
    s.StartY = 4;
    s.SetSize(10, 8);
    Paint(s, 0, 0, 9, 1, Herbe, 4, 7);
    Paint(s, 0, 2, 9, 4, Sable, 3, 8);
    Paint(s, 0, 5, 9, 7, Eau, 4, 9);
    // Painted over the grass, this strip joins the top edge to the sand that begins at row 2.
    Paint(s, 4, 0, 5, 1, Sable, 3, 10);
    int n = 1;
    for (const auto& t : {std::pair{6, 16}, {14, 10}, {24, 18}, {50, 14}, {58, 20}}) {
        Place(s, "SAPIN", t.first, t.second, n % 2 == 0, "Pinede", "Pin-" + std::to_string(n));
        ++n;
    }
    Place(s, "ROCHER", 10, 26);
    Place(s, "ROCHER", 30, 22, true);
    Place(s, "ROCHER", 46, 28);
    Place(s, "BOSQUET", 34, 12, false, "Pinede");
    Place(s, "OISEAUX", 20, 40, false, "Ciel");
    Place(s, "TORCHE", 38, 28, false, "", "Feu-de-camp");
    AddAction(s, "RETOUR", "Retour au village", 34, 0, 14, 2, dirUp | dirUpLeft | dirUpRight, "");
    AddAction(s, "BAIGNADE", "Se baigner", 0, 30, 59, 4, dirDown, ""); // the water's edge
    AddSound(s, "VAGUES", "vagues.wav", "Mer", 30, 40, 40, true, 0, 0);
    AddSound(s, "MOUETTE", "mouette.wav", "Mer", 20, 40, 25, true, 30, 90);
}

// The lowest byte goes first: 1138 is 0x472, so four bytes come out as 72 04 00 00.
void PutLE(std::string& Out, uint32_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out += char(Value >> (8 * i) & 0xFF);
}

// A tenth of a second of silence: 8-bit mono PCM at 11025 Hz.
std::string SilentWave()
{
    const uint32_t samples = 1102;
    std::string w = "RIFF";
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, and the samples follow. Their even number spares a padding byte.
    PutLE(w, 36 + samples, 4);
    w += "WAVEfmt ";
    PutLE(w, 16, 4);
    PutLE(w, 1, 2);     // PCM
    PutLE(w, 1, 2);     // mono
    PutLE(w, 11025, 4); // samples per second
    PutLE(w, 11025, 4); // bytes per second
    PutLE(w, 1, 2);     // block size
    PutLE(w, 8, 2);     // bits per sample
    w += "data";
    PutLE(w, samples, 4);
    // Samples of 8 bits are unsigned with 0x80 as their middle; zeros would hold the lowest level
    // instead.
    w.append(samples, char(0x80));
    return w;
}

// A MIDI file of one empty track.
std::string SilentMidi()
{
    // The explicit lengths 14 and 12 keep the zero bytes, at which a plain C string would end. The
    // track's 4 bytes are a zero delta time and the end-of-track event, which a track must have.
    return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + std::string("MTrk\0\0\0\x04\0\xFF\x2F\0", 12);
}

// Every music, ambiance and sound file the scenario names, so that the sample
// is complete: the check of a scenario finds each missing one.
void WriteSoundFiles(const TObjetScenario& Scenario, const std::filesystem::path& Folder)
{
    // A set, since names recur: vagues.wav is both the beach's ambiance and one of its sounds, and
    // is written once.
    std::set<std::string> names = {Scenario.MainMusic};
    for (const auto& scene : Scenario.Scenes) {
        names.insert({scene->MusicFile, scene->AmbianceFile});
        for (const auto& b : scene->Bruitages)
            names.insert(b->FileName);
    }
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        const bool midi = std::filesystem::path(name).extension() == ".mid";
        std::ofstream((Folder / name).string(), std::ios::binary) << (midi ? SilentMidi() : SilentWave());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Without exactly two arguments step stays empty, which leads to the usage message and exit
    // code 2; failures later on give 1.
    const std::string step = argc == 3 ? argv[1] : "";
    if (step != "sources" && step != "scenario") {
        std::fprintf(stderr, "usage: %s sources|scenario FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    try {
        if (step == "sources")
            return WriteLibrarySources(folder.string()) ? 0 : 1;
        TObjetScenario scenario;
        scenario.Title = "Le village et la plage";
        scenario.MainMusic = "theme.mid";
        MakeVillage(*scenario.AddScene("VILLAGE", "Le village"));
        MakeBeach(*scenario.AddScene("PLAGE", "La plage"));
        // Put the objects in drawing order, as the editor keeps them.
        const std::string cwd = std::filesystem::current_path().string();
        std::filesystem::current_path(folder);
        for (const auto& scene : scenario.Scenes)
            scene->LoadDecorsLibrary();
        // Restored before saving because folder may be relative to the old directory, and the
        // paths below are built from it again.
        std::filesystem::current_path(cwd);
        scenario.SaveToFile((folder / "sample.sco").string());
        WriteSoundFiles(scenario, folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rpg_make_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
