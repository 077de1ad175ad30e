#pragma once
// Checking a whole scenario before a game build: each scene's decors library
// is loaded as the editor loads it, and the scenes are searched for what no
// single view shows (objects whose decors is gone, cells naming a texture the
// library lacks, zones outside the map, doubled codes, missing sound files).
// The findings come in a stable order, so that scripts can compare two runs.

#include <string>
#include <vector>

class TAction;
class TBruitage;
class TObjetDecors;
class TObjetScenario;

enum class TFindingSeverity { Error, Warning };

// What a finding's position counts in.
enum class TFindingUnit {
    None, // the scene or the scenario as a whole
    Cell, // terrain cell: column and row
    Step, // position-grid step
    Pixel,
};

// What the finding is about, so that a view can select it.
enum class TFindingSubject { None, DecorsObject, Action, Bruitage };

// The kinds of finding, in the order they are reported within a scene.
enum class TFindingKind {
    DuplicateSceneCode,
    MissingLibrary,
    MalformedLibrary,
    LibraryWithFolder,
    SpriteError,
    TextureError,
    MissingSprite,
    EmptyScene,
    MissingMusic,
    MissingAmbiance,
    StartOutside,
    UnknownTexture,
    UnknownTile,
    IsolatedObject,
    ObjectOutside,
    ObjectAtOrigin,
    DuplicateObjectCode,
    ZeroSizeAction,
    ActionOutside,
    ActionPartlyOutside,
    UnknownActionObject,
    DuplicateActionCode,
    ZeroRadiusBruitage,
    BruitageOutside,
    MissingSoundFile,
    DuplicateBruitageCode,
};

struct TFinding {
    TFindingKind Kind;
    int Scene = -1; // index from 0; -1 for the scenario as a whole
    int X = 0;      // position in Unit; 0 and 0 for None
    int Y = 0;
    TFindingUnit Unit = TFindingUnit::None;
    TFindingSubject Subject = TFindingSubject::None;
    int Index = -1; // the subject's index in its list of the scene, -1 without one
    // The subject itself, valid while the scene holds it.
    const TObjetDecors* DecorsObject = nullptr;
    const TAction* Action = nullptr;
    const TBruitage* Bruitage = nullptr;
    std::string Message; // French, code page 1252
};

// The stable lower-case identifier of a kind, such as "isolated-object".
const char* FindingCode(TFindingKind Kind);
TFindingSeverity FindingSeverity(TFindingKind Kind);
// Every kind, in report order.
std::vector<TFindingKind> FindingKinds();

// Checks Scenario without changing it. Each scene's library is read from
// TObjetScene::DecorsLibraryPath with its graphics (a library named by
// several scenes once); music, ambiance and sound files are looked up in
// the current folder, then beside the scenario's file, then in the record
// module's archive when one is set. Findings are ordered by scene (the
// scenario's own first), kind, then position (row, then column), and in list
// order among equals. FilesRead, when given, receives the path of every
// library opened and every music, ambiance or sound file found, for a caller
// that must not write onto them. Must not be called while a record file is
// open.
std::vector<TFinding> CheckScenario(const TObjetScenario& Scenario, std::vector<std::string>* FilesRead = nullptr);

// True when at least one finding is an error.
bool HasErrors(const std::vector<TFinding>& Findings);
