#include "ScenarioCheck.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "RecordErrors.h"
#include "RegularFile.h"
#include "SceneCodes.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

namespace {

namespace fs = std::filesystem;

struct TKindInfo {
    TFindingKind Kind;
    const char* Code;
    TFindingSeverity Severity;
};

constexpr TFindingSeverity Error = TFindingSeverity::Error;
constexpr TFindingSeverity Warning = TFindingSeverity::Warning;

// In the order of TFindingKind.
constexpr TKindInfo KindTable[] = {
    {TFindingKind::DuplicateSceneCode, "duplicate-scene-code", Error},
    {TFindingKind::MissingLibrary, "missing-library", Error},
    {TFindingKind::MalformedLibrary, "malformed-library", Error},
    {TFindingKind::LibraryWithFolder, "library-with-folder", Warning},
    {TFindingKind::SpriteError, "sprite-error", Error},
    {TFindingKind::TextureError, "texture-error", Error},
    {TFindingKind::MissingSprite, "missing-sprite", Warning},
    {TFindingKind::EmptyScene, "empty-scene", Error},
    {TFindingKind::MissingMusic, "missing-music", Error},
    {TFindingKind::MissingAmbiance, "missing-ambiance", Error},
    {TFindingKind::StartOutside, "start-outside", Error},
    {TFindingKind::UnknownTexture, "unknown-texture", Error},
    {TFindingKind::UnknownTile, "unknown-tile", Error},
    {TFindingKind::IsolatedObject, "isolated-object", Error},
    {TFindingKind::ObjectOutside, "object-outside", Error},
    {TFindingKind::ObjectAtOrigin, "object-at-origin", Warning},
    {TFindingKind::DuplicateObjectCode, "duplicate-object-code", Warning},
    {TFindingKind::ZeroSizeAction, "zero-size-action", Error},
    {TFindingKind::ActionOutside, "action-outside", Error},
    {TFindingKind::ActionPartlyOutside, "action-partly-outside", Warning},
    {TFindingKind::UnknownActionObject, "unknown-action-object", Error},
    {TFindingKind::DuplicateActionCode, "duplicate-action-code", Warning},
    {TFindingKind::ZeroRadiusBruitage, "zero-radius-sound", Error},
    {TFindingKind::BruitageOutside, "sound-outside", Error},
    {TFindingKind::MissingSoundFile, "missing-sound-file", Error},
    {TFindingKind::DuplicateBruitageCode, "duplicate-sound-code", Warning},
};

constexpr bool TableFollowsKinds()
{
    for (size_t i = 0; i < std::size(KindTable); ++i)
        if (size_t(KindTable[i].Kind) != i)
            return false;
    return std::size(KindTable) == size_t(TFindingKind::DuplicateBruitageCode) + 1;
}
static_assert(TableFollowsKinds(), "KindTable lists every kind in enumeration order");

const TKindInfo& InfoOf(TFindingKind Kind)
{
    return KindTable[size_t(Kind)];
}

// Words of the messages that meet a hex escape.
const std::string LibraryWord = "biblioth\xE8que";
const std::string DecorWord = "d\xE9" "cor";   // one entry of a library
const std::string DecorsWord = "d\xE9" "cors"; // the library's entries
const std::string SceneWord = "sc\xE8ne";
const std::string DejaCelui = "est d\xE9j\xE0 celui";
const std::string HorsDeLaScene = "est hors de la " + SceneWord;

std::string Quoted(const std::string& Text)
{
    return "\xAB " + Text + " \xBB";
}

// How the messages name an action or a sound effect by its code.
std::string CodeLabel(const std::string& Code)
{
    return Code.empty() ? std::string("sans code") : Quoted(Code);
}

std::string Position(int X, int Y)
{
    std::string text(1, '(');
    text += std::to_string(X);
    text += ", ";
    text += std::to_string(Y);
    text += ')';
    return text;
}

// Sets and maps of codes (SceneCodes.h) are keyed by views of the codes in
// the scenario and the libraries, which outlive the check.

enum class TFileState { Found, Missing, Unreadable, NotRegular };

// "que 3", "qu'une": how many of a feminine noun (textures, images) there
// are, after "n'en a".
std::string Only(int Count)
{
    return Count == 1 ? std::string("qu'une") : "que " + std::to_string(Count);
}

// What a file name lookup tells the designer, after the subject's words.
std::string Unfound(TFileState State)
{
    if (State == TFileState::Unreadable)
        return "est illisible";
    if (State == TFileState::NotRegular)
        return "est illisible (pas un fichier ordinaire, mais un dossier, un tube ou un p\xE9riph\xE9rique)";
    return "est introuvable (ni dans le dossier courant, ni \xE0 c\xF4t\xE9 du sc\xE9nario)";
}

enum class TLibraryState { Unnamed, Missing, Unreadable, NotRegular, Malformed, Loaded };

// A library read for the check, shared by the scenes that resolve to its file.
struct TCheckedLibrary {
    TLibraryState State = TLibraryState::Unnamed;
    TDecorsContainer Container;
    TCodeSet DecorsCodes;
};

class TChecker {
public:
    TChecker(const TObjetScenario& Scenario, std::vector<std::string>* FilesRead)
        : FScenario(Scenario), FFilesRead(FilesRead)
    {
    }

    std::vector<TFinding> Run()
    {
        CheckFile(TFindingKind::MissingMusic, -1, "La musique principale", FScenario.MainMusic);
        TCodeMap<int> sceneCodes;
        for (int i = 0; i < FScenario.SceneCount(); ++i) {
            const TObjetScene& scene = *FScenario.Scenes[size_t(i)];
            if (!scene.Code.empty()) {
                const auto [first, unique] = sceneCodes.emplace(scene.Code, i);
                if (!unique)
                    Add(TFindingKind::DuplicateSceneCode, i,
                        "Le code de " + SceneWord + " " + Quoted(scene.Code) + " " + DejaCelui + " de la " +
                            SceneWord + " " + std::to_string(first->second));
            }
            CheckScene(i, scene);
        }
        std::stable_sort(FFindings.begin(), FFindings.end(), [](const TFinding& a, const TFinding& b) {
            if (a.Scene != b.Scene)
                return a.Scene < b.Scene;
            if (a.Kind != b.Kind)
                return a.Kind < b.Kind;
            return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
        });
        return std::move(FFindings);
    }

private:
    TFinding& Add(TFindingKind Kind, int Scene, std::string Message)
    {
        TFinding& f = FFindings.emplace_back();
        f.Kind = Kind;
        f.Scene = Scene;
        f.Message = std::move(Message);
        return f;
    }
    TFinding& AddAt(TFindingKind Kind, int Scene, TFindingUnit Unit, int X, int Y, std::string Message)
    {
        TFinding& f = Add(Kind, Scene, std::move(Message));
        f.Unit = Unit;
        f.X = X;
        f.Y = Y;
        return f;
    }
    static void SetSubject(TFinding& Finding, const TObjetDecors& Item)
    {
        Finding.Subject = TFindingSubject::DecorsObject;
        Finding.DecorsObject = &Item;
    }
    static void SetSubject(TFinding& Finding, const TAction& Item)
    {
        Finding.Subject = TFindingSubject::Action;
        Finding.Action = &Item;
    }
    static void SetSubject(TFinding& Finding, const TBruitage& Item)
    {
        Finding.Subject = TFindingSubject::Bruitage;
        Finding.Bruitage = &Item;
    }
    // A finding about Item, number Index of its list, at its step.
    template <class T>
    void AddFor(TFindingKind Kind, int Scene, const T& Item, int Index, std::string Message)
    {
        TFinding& f = AddAt(Kind, Scene, TFindingUnit::Step, Item.X, Item.Y, std::move(Message));
        f.Index = Index;
        SetSubject(f, Item);
    }

    void Read(const std::string& Path)
    {
        if (FFilesRead)
            FFilesRead->push_back(Path);
    }

    // Name looked up as the game does: the current folder, then the folder of
    // the scenario's file, then the archive when one is set.
    TFileState LookUp(const std::string& Name)
    {
        const auto known = FFiles.find(Name);
        if (known != FFiles.end())
            return known->second;
        // The first place that holds a readable file wins; otherwise what was
        // found where a file was looked for is told.
        TFileState state = TFileState::Missing;
        auto readable = [this, &state](const fs::path& path) {
            TRegularFile file;
            switch (file.TryOpen(path.string())) {
            case TOpenResult::Opened:
                Read(path.string());
                return true;
            case TOpenResult::NotRegular:
                state = TFileState::NotRegular;
                break;
            case TOpenResult::Failed:
                if (state == TFileState::Missing)
                    state = TFileState::Unreadable;
                break;
            case TOpenResult::Missing:
                break;
            }
            return false;
        };
        const fs::path folder = fs::path(FScenario.FileName).parent_path();
        if (readable(Name) || (!folder.empty() && readable(folder / Name)) ||
            (!ArchiveFileName.empty() && RecordFileExists(Name)))
            state = TFileState::Found;
        FFiles.emplace(Name, state);
        return state;
    }

    // Music and ambiance files; an empty name means none, which is allowed.
    void CheckFile(TFindingKind Kind, int Scene, const std::string& What, const std::string& Name)
    {
        if (Name.empty())
            return;
        const TFileState state = LookUp(Name);
        if (state != TFileState::Found)
            Add(Kind, Scene, What + " " + Quoted(Name) + " " + Unfound(state));
    }

    // The library of the scene, read on first use of its file.
    TCheckedLibrary& LibraryOf(const TObjetScene& Scene, int SceneIndex)
    {
        const std::string path = Scene.DecorsLibraryPath();
        std::string key = path;
        std::error_code ec;
        if (!path.empty()) {
            const fs::path canonical = fs::weakly_canonical(path, ec);
            if (!ec)
                key = canonical.string();
        }
        auto [it, first] = FLibraries.try_emplace(key);
        TCheckedLibrary& lib = it->second;
        if (!first || path.empty())
            return lib;
        Read(path);
        try {
            if (lib.Container.LoadFromFile(path, true, true))
                lib.State = TLibraryState::Loaded;
            else
                lib.State = LookUp(LibraryFileName(Scene.DecorsFile)) == TFileState::Missing
                                ? TLibraryState::Missing
                                : TLibraryState::Unreadable;
        } catch (const ERecordError& e) {
            lib.State = e.Kind() == TErrorKind::CutShort         ? TLibraryState::Malformed
                        : e.Kind() == TErrorKind::NotRegularFile ? TLibraryState::NotRegular
                                                                 : TLibraryState::Unreadable;
        }
        if (lib.State == TLibraryState::Loaded) {
            lib.Container.ResolveSprites();
            for (const auto& d : lib.Container.FDecors)
                lib.DecorsCodes.insert(d->FCode);
            CheckLibraryContents(lib.Container, Scene.DecorsFile, SceneIndex);
        }
        return lib;
    }

    // Sprites or textures whose block the loader refused.
    template <class TAsset>
    void CheckAssets(TFindingKind Kind, const std::vector<std::unique_ptr<TAsset>>& List, const std::string& What,
                     const std::string& Prefix, int SceneIndex)
    {
        for (size_t i = 0; i < List.size(); ++i)
            if (List[i]->FLoadResult < 0)
                Add(Kind, SceneIndex,
                    Prefix + What + " n\xB0 " + std::to_string(i) + " " + Quoted(List[i]->FName) +
                        " ne se charge pas (code " + std::to_string(List[i]->FLoadResult) + ")");
    }

    // Assets that did not load and atoms without their sprite, once per library.
    void CheckLibraryContents(const TDecorsContainer& Library, const std::string& Name, int SceneIndex)
    {
        const std::string prefix = "Dans la " + LibraryWord + " " + Quoted(Name) + " : ";
        CheckAssets(TFindingKind::SpriteError, Library.FSprites, "le sprite", prefix, SceneIndex);
        CheckAssets(TFindingKind::TextureError, Library.FTextures, "la texture", prefix, SceneIndex);
        for (const auto& d : Library.FDecors)
            for (const auto& a : d->FAtoms)
                if (!a->FSprite)
                    Add(TFindingKind::MissingSprite, SceneIndex,
                        prefix + "le " + DecorWord + " " + Quoted(d->FCode) + " anime le sprite " +
                            Quoted(a->FCode) + ", absent de la " + LibraryWord);
    }

    void CheckScene(int Index, const TObjetScene& Scene)
    {
        TCheckedLibrary& lib = LibraryOf(Scene, Index);
        const std::string library = LibraryWord + " de " + DecorsWord + " " + Quoted(Scene.DecorsFile);
        switch (lib.State) {
        case TLibraryState::Unnamed:
            Add(TFindingKind::MissingLibrary, Index,
                "La " + SceneWord + " ne nomme aucune " + LibraryWord + " de " + DecorsWord);
            break;
        case TLibraryState::Missing:
            Add(TFindingKind::MissingLibrary, Index, "La " + library + " " + Unfound(TFileState::Missing));
            break;
        case TLibraryState::Unreadable:
            Add(TFindingKind::MissingLibrary, Index, "La " + library + " " + Unfound(TFileState::Unreadable));
            break;
        case TLibraryState::NotRegular:
            Add(TFindingKind::MissingLibrary, Index, "La " + library + " " + Unfound(TFileState::NotRegular));
            break;
        case TLibraryState::Malformed:
            Add(TFindingKind::MalformedLibrary, Index,
                "La " + library + " est coup\xE9" "e ou ab\xEEm\xE9" "e ; ses " + DecorsWord +
                    " et ses textures ne sont pas v\xE9rifi\xE9s");
            break;
        case TLibraryState::Loaded:
            break;
        }
        // A folder part is not followed: the file is looked up by its name.
        const std::string bare = LibraryFileName(Scene.DecorsFile);
        if (bare != Scene.DecorsFile)
            Add(TFindingKind::LibraryWithFolder, Index,
                "La " + library + " est nomm\xE9" "e avec un dossier, qui n'est pas suivi : seul " + Quoted(bare) +
                    " est cherch\xE9, dans le dossier courant puis \xE0 c\xF4t\xE9 du sc\xE9nario");
        CheckFile(TFindingKind::MissingMusic, Index, "La musique", Scene.MusicFile);
        CheckFile(TFindingKind::MissingAmbiance, Index, "L'ambiance sonore", Scene.AmbianceFile);

        FColumns = FScenario.Grid().StepColumns(Scene.Width);
        FRows = FScenario.Grid().StepRows(Scene.Height);
        FExtent = " (" + std::to_string(FColumns) + " x " + std::to_string(FRows) + " pas)";
        if (Scene.Width == 0 || Scene.Height == 0)
            Add(TFindingKind::EmptyScene, Index, "La " + SceneWord + " n'a pas de terrain (0 case)");
        else if (!Inside(Scene.StartX, Scene.StartY))
            AddAt(TFindingKind::StartOutside, Index, TFindingUnit::Step, Scene.StartX, Scene.StartY,
                  "La position de d\xE9part " + HorsDeLaScene + FExtent);

        const TDecorsContainer* loaded = lib.State == TLibraryState::Loaded ? &lib.Container : nullptr;
        if (loaded)
            CheckCells(Index, Scene, *loaded);
        CheckObjects(Index, Scene, loaded ? &lib.DecorsCodes : nullptr);
        CheckActions(Index, Scene);
        CheckBruitages(Index, Scene);
    }

    bool Inside(int X, int Y) const { return X < FColumns && Y < FRows; }

    void CheckCells(int Index, const TObjetScene& Scene, const TDecorsContainer& Library)
    {
        // The highest tile each of the 64 texture indices may name: -1 for an
        // index the library lacks, every tile for a texture that did not load
        // (it is told once, not at every cell). From it, whether each cell
        // word less its orientation bits is at fault, so that the pass over
        // the grid is one lookup a cell.
        const int textures = Library.TextureCount();
        int lastTile[64];
        for (int t = 0; t < 64; ++t) {
            const TTexture* texture = Library.TextureByIndex(t);
            lastTile[t] = !texture ? -1 : texture->FLoadResult < 0 ? 255 : texture->FFrameCount;
        }
        std::vector<uint8_t> faulty(0x4000);
        for (size_t word = 0; word < faulty.size(); ++word) {
            const int tile = int(word & 0xFF);
            faulty[word] = tile != 0 && tile > lastTile[word >> 8];
        }
        const size_t width = Scene.Width;
        const auto begin = Scene.Cells.begin(), end = Scene.Cells.end();
        auto isFaulty = [&faulty](uint16_t word) { return faulty[word & 0x3FFF] != 0; };
        for (auto cell = std::find_if(begin, end, isFaulty); cell != end;
             cell = std::find_if(cell + 1, end, isFaulty)) {
            const size_t i = size_t(cell - begin);
            const int c = int(i % width), r = int(i / width);
            const int tile = *cell & 0xFF, texture = (*cell >> 8) & 0x3F;
            if (lastTile[texture] < 0)
                AddAt(TFindingKind::UnknownTexture, Index, TFindingUnit::Cell, c, r,
                      "La case nomme la texture n\xB0 " + std::to_string(texture) + ", la " + LibraryWord +
                          (textures == 0 ? " n'a aucune texture" : " n'en a " + Only(textures)));
            else
                AddAt(TFindingKind::UnknownTile, Index, TFindingUnit::Cell, c, r,
                      "La case nomme l'image " + std::to_string(tile) + " de la texture " +
                          Quoted(Library.FTextures[size_t(texture)]->FName) + ", qui n'en a " +
                          Only(lastTile[texture]));
        }
    }

    // A doubled code is told at each later holder, naming the first one's step.
    template <typename T>
    void CheckCodes(TFindingKind Kind, int Index, const std::vector<std::unique_ptr<T>>& List, const std::string& What,
                    const std::string& Holder)
    {
        TCodeMap<size_t> first;
        first.reserve(List.size());
        for (size_t i = 0; i < List.size(); ++i) {
            const T& item = *List[i];
            if (item.Code.empty())
                continue;
            const auto [it, unique] = first.emplace(item.Code, i);
            if (unique)
                continue;
            const T& other = *List[it->second];
            AddFor(Kind, Index, item, int(i),
                   "Le code " + What + " " + Quoted(item.Code) + " " + DejaCelui + " " + Holder + " au pas " +
                       Position(other.X, other.Y));
        }
    }

    void CheckObjects(int Index, const TObjetScene& Scene, const TCodeSet* DecorsCodes)
    {
        for (size_t i = 0; i < Scene.DecorsObjects.size(); ++i) {
            const TObjetDecors& o = *Scene.DecorsObjects[i];
            // The messages are made only for the objects at fault.
            auto decors = [&o] { return "le " + DecorWord + " " + Quoted(o.DecorsCode); };
            auto label = [&o, &decors] {
                return o.Code.empty() ? "L'objet du " + DecorWord + " " + Quoted(o.DecorsCode)
                                      : "L'objet " + Quoted(o.Code) + " (" + decors() + ")";
            };
            auto add = [&](TFindingKind Kind, const std::string& Message) {
                AddFor(Kind, Index, o, int(i), Message);
            };
            if (DecorsCodes && !DecorsCodes->count(o.DecorsCode))
                add(TFindingKind::IsolatedObject, (o.Code.empty() ? "Un objet" : "L'objet " + Quoted(o.Code)) +
                                                      " montre " + decors() + ", absent de la " + LibraryWord + " " +
                                                      Quoted(Scene.DecorsFile));
            if (!Inside(o.X, o.Y))
                add(TFindingKind::ObjectOutside, label() + " " + HorsDeLaScene + FExtent);
            else if (o.X == 0 && o.Y == 0)
                add(TFindingKind::ObjectAtOrigin, label() + " est au pas (0, 0), o\xF9 il n'est jamais dessin\xE9");
        }
        CheckCodes(TFindingKind::DuplicateObjectCode, Index, Scene.DecorsObjects, "d'objet", "de l'objet");
    }

    void CheckActions(int Index, const TObjetScene& Scene)
    {
        TCodeSet objectCodes;
        objectCodes.reserve(Scene.DecorsObjects.size());
        for (const auto& o : Scene.DecorsObjects)
            if (!o->Code.empty())
                objectCodes.insert(o->Code);
        for (size_t i = 0; i < Scene.Actions.size(); ++i) {
            const TAction& a = *Scene.Actions[i];
            auto label = [&a] { return "L'action " + CodeLabel(a.Code); };
            auto add = [&](TFindingKind Kind, const std::string& Message) {
                AddFor(Kind, Index, a, int(i), Message);
            };
            if (a.Width == 0 || a.Height == 0)
                add(TFindingKind::ZeroSizeAction, label() + " a une taille nulle (" + std::to_string(a.Width) + " x " +
                                                      std::to_string(a.Height) + " pas)");
            if (!Inside(a.X, a.Y))
                add(TFindingKind::ActionOutside, label() + " " + HorsDeLaScene + FExtent);
            else if (!Inside(a.X + std::max<int>(a.Width, 1) - 1, a.Y + std::max<int>(a.Height, 1) - 1))
                add(TFindingKind::ActionPartlyOutside, label() + " d\xE9" "borde de la " + SceneWord + FExtent);
            if (!a.ObjectCode.empty() && !objectCodes.count(a.ObjectCode))
                add(TFindingKind::UnknownActionObject,
                    label() + " concerne l'objet " + Quoted(a.ObjectCode) + ", absent de la " + SceneWord);
        }
        CheckCodes(TFindingKind::DuplicateActionCode, Index, Scene.Actions, "d'action", "de l'action");
    }

    void CheckBruitages(int Index, const TObjetScene& Scene)
    {
        for (size_t i = 0; i < Scene.Bruitages.size(); ++i) {
            const TBruitage& b = *Scene.Bruitages[i];
            auto label = [&b] { return "Le bruitage " + CodeLabel(b.Code); };
            auto add = [&](TFindingKind Kind, const std::string& Message) {
                AddFor(Kind, Index, b, int(i), Message);
            };
            if (b.Radius == 0)
                add(TFindingKind::ZeroRadiusBruitage, label() + " a un rayon nul");
            if (!Inside(b.X, b.Y))
                add(TFindingKind::BruitageOutside, label() + " " + HorsDeLaScene + FExtent);
            if (b.FileName.empty()) {
                add(TFindingKind::MissingSoundFile, label() + " ne nomme aucun fichier son");
            } else {
                const TFileState state = LookUp(b.FileName);
                if (state != TFileState::Found)
                    add(TFindingKind::MissingSoundFile,
                        "Le fichier son " + Quoted(b.FileName) + " du bruitage " + CodeLabel(b.Code) + " " +
                            Unfound(state));
            }
        }
        CheckCodes(TFindingKind::DuplicateBruitageCode, Index, Scene.Bruitages, "de bruitage", "du bruitage");
    }

    const TObjetScenario& FScenario;
    std::vector<std::string>* FFilesRead;
    std::vector<TFinding> FFindings;
    std::map<std::string, TCheckedLibrary> FLibraries;
    std::unordered_map<std::string, TFileState> FFiles;
    // The current scene's extent in steps, and its text for the messages.
    int FColumns = 0;
    int FRows = 0;
    std::string FExtent;
};

} // namespace

const char* FindingCode(TFindingKind Kind)
{
    return InfoOf(Kind).Code;
}

TFindingSeverity FindingSeverity(TFindingKind Kind)
{
    return InfoOf(Kind).Severity;
}

std::vector<TFindingKind> FindingKinds()
{
    std::vector<TFindingKind> kinds;
    for (const TKindInfo& info : KindTable)
        kinds.push_back(info.Kind);
    return kinds;
}

std::vector<TFinding> CheckScenario(const TObjetScenario& Scenario, std::vector<std::string>* FilesRead)
{
    return TChecker(Scenario, FilesRead).Run();
}

bool HasErrors(const std::vector<TFinding>& Findings)
{
    return std::any_of(Findings.begin(), Findings.end(),
                       [](const TFinding& f) { return FindingSeverity(f.Kind) == TFindingSeverity::Error; });
}
