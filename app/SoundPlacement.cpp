#include "SoundPlacement.h"

#include <QCheckBox>
#include <QLineEdit>

#include "Cp1252.h"
#include "Dialogs.h"
#include "ListControls.h"
#include "TUpDown.h"
#include "ToolPageLists.h"
#include "UnitFenetreEditionBruitage.h"
#include "UnitScene.h"

TSoundPlacement::TSoundPlacement(TObjetScene* const& Scene, TTreeView* ArbreBruitage, const TListeIcone& Icons,
                                 TFenetreEditionBruitage& Dialog, TMouseMoveEvent& MouseMoveHandler,
                                 std::function<void()> ZonePaint)
    : FScene(Scene), FArbreBruitage(ArbreBruitage), FIcons(Icons), FDialog(Dialog),
      FMouseMoveHandler(MouseMoveHandler), FZonePaint(std::move(ZonePaint))
{
}

void TSoundPlacement::SoundMouseDown(Qt::MouseButton Button, TShiftState, int X, int Y)
{
    if (!FScene)
        return;
    const int col = X / FScene->Scenario->StepX;
    const int row = Y / FScene->Scenario->StepY;
    if (Button == Qt::LeftButton) {
        TBruitage* sound = FScene->FindBruitageAt(col, row);
        if (!sound)
            return;
        // A sound without a node leaves nothing selected, so that the drag
        // cannot move whatever was selected before.
        if (QTreeWidgetItem* node = FindNodeByData(FArbreBruitage, sound))
            FArbreBruitage->setCurrentItem(node);
        else
            FArbreBruitage->clearSelection();
        FArbreBruitage->setFocus();
        FMouseMoveHandler = [this](QObject* Sender, TShiftState Shift, int MX, int MY) {
            SoundDragMove(Sender, Shift, MX, MY);
        };
    } else if (Button == Qt::RightButton) {
        CreateSound(col, row);
    }
}

void TSoundPlacement::CreateSound(int Col, int Row)
{
    FDialog.Code->clear();
    FDialog.Fichier->clear();
    FDialog.Automatique->setChecked(true);
    FDialog.Repetition->setChecked(true);
    FDialog.Rayon->SetPosition(5);
    FDialog.Epaisseur->SetPosition(10);
    FDialog.AttenteMin->SetPosition(10);
    FDialog.AttenteMax->SetPosition(10);
    if (UserDialogs().ExecDialog(FDialog) != TModalResult::Ok)
        return;

    TBruitage* sound = FScene->AddBruitage();
    sound->Code = ToCp1252(FDialog.Code->text());
    sound->FileName = ToCp1252(FDialog.Fichier->text());
    sound->Automatic = FDialog.Automatique->isChecked();
    sound->Repeating = FDialog.Repetition->isChecked();
    sound->Radius = uint8_t(FDialog.Rayon->Position());
    sound->Thickness = uint8_t(FDialog.Epaisseur->Position());
    sound->X = uint16_t(Col);
    sound->Y = uint16_t(Row);
    sound->WaitMin = uint16_t(FDialog.AttenteMin->Position());
    sound->WaitAmplitude = uint16_t(FDialog.AttenteMax->Position());
    AddSoundNode(FArbreBruitage, sound, FIcons);
}

void TSoundPlacement::SoundDragMove(QObject*, TShiftState, int X, int Y)
{
    TBruitage* sound = NodeObject<TBruitage>(SelectedNode(FArbreBruitage));
    if (!FScene || !sound)
        return;
    const int col = X / FScene->Scenario->StepX;
    const int row = Y / FScene->Scenario->StepY;
    if ((col == sound->X && row == sound->Y) || col < 0 || row < 0)
        return;
    sound->X = uint16_t(col);
    sound->Y = uint16_t(row);
    FZonePaint();
    FScene->Scenario->Modified = true;
}
