#pragma once
// Fixtures of the editor's tests: a shown window holding the sample or one
// scene of its own.

#include <QTest>
#include <cstdint>
#include <vector>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "panels/ToolPages.h"
#include "widgets/TZone.h"

// A window with its document, in a fresh working folder, every box answered by script.
struct TScratchWindow {
    TScratchDir Dir;
    TWorkingFolder Cwd{QString::fromStdString(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    TScenarioDocument& Document = Window.Document();
};

// The sample opened, its village current.
struct TSampleWindow : TScratchWindow {
    TSampleWindow() { OpenSampleInWindow(Window, Dir.Path().string()); }
    TObjetScene& Village() { return *Document.Scenario().Scenes[0]; }
    TObjetScene& Beach() { return *Document.Scenario().Scenes[1]; }
};

// A new scenario of one scene "S" of Width x Height empty cells, with the
// sample library beside it as "lib.dec"; the tests fill the scene, then Show
// it.
struct TSceneWindow : TScratchWindow {
    TObjetScene* Scene = nullptr;

    TSceneWindow(int Width, int Height)
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Scene = Document.Scenario().AddScene("S", "");
        Scene->SetSize(Width, Height);
        Scene->DecorsFile = "lib.dec";
    }

    // The scene current on Page, the window active, nothing modified.
    void Show(TToolPage Page)
    {
        ShowSceneOnPage(Window, Scene, Page);
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        Document.SetClean();
    }

    // A decors object of DecorsCode on step (X, Y), last in the scene's list.
    TObjetDecors* AddObject(const char* DecorsCode, int X, int Y)
    {
        auto* obj = new TObjetDecors(Scene);
        obj->DecorsCode = DecorsCode;
        obj->X = uint16_t(X);
        obj->Y = uint16_t(Y);
        Scene->DecorsObjects.emplace_back(obj);
        return obj;
    }

    // A key on the map, which takes the focus.
    void Key(int Key, Qt::KeyboardModifiers Keys = {})
    {
        TZone* zone = Named<TZone>(Window, "Zone");
        zone->setFocus();
        QTest::keyClick(zone, Qt::Key(Key), Keys);
    }

    // The scenario's bytes as a save writes them.
    std::vector<uint8_t> Saved()
    {
        const std::string file = Dir.File("saved.sco");
        if (!Document.Scenario().SaveToFile(file))
            qFatal("cannot save");
        return ReadFileBytes(file);
    }
};
