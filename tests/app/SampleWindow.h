#pragma once
// A fixture of the editor's tests: the sample opened in a shown window, in a
// fresh working folder, its village current, every box answered by script.

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"

struct TSampleWindow {
    TScratchDir Dir;
    TWorkingFolder Cwd{QString::fromStdString(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    TScenarioDocument& Document = Window.Document();

    TSampleWindow() { OpenSampleInWindow(Window, Dir.Path().string()); }
    TObjetScene& Village() { return *Document.Scenario().Scenes[0]; }
    TObjetScene& Beach() { return *Document.Scenario().Scenes[1]; }
};
