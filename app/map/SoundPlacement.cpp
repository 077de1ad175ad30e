#include "map/SoundPlacement.h"

#include <QCheckBox>
#include <QLineEdit>

#include "Cp1252.h"
#include "dialogs/Dialogs.h"
#include "document/TScenarioDocument.h"
#include "widgets/TUpDown.h"
#include "dialogs/UnitFenetreEditionBruitage.h"

TSoundPlacement::TSoundPlacement(TScenarioDocument& Document, TFenetreEditionBruitage& Dialog,
                                 std::function<void()> FocusTree)
    : FDocument(Document), FDialog(Dialog), FFocusTree(std::move(FocusTree))
{
}

void TSoundPlacement::MousePressed(const TMapMouseEvent& Event)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    if (Event.Button == Qt::LeftButton) {
        TBruitage* sound = scene->FindBruitageAt(Event.Step.x(), Event.Step.y());
        if (!sound)
            return;
        FDocument.SelectSound(sound);
        FFocusTree();
        StartDrag();
    } else if (Event.Button == Qt::RightButton) {
        CreateSound(Event.Step.x(), Event.Step.y());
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
    if (UserDialogs().ExecDialog(FDialog) != TModalResult::Ok || !FDocument.CurrentScene())
        return;

    TBruitage sound;
    sound.Code = ToCp1252(FDialog.Code->text());
    sound.FileName = ToCp1252(FDialog.Fichier->text());
    sound.Automatic = FDialog.Automatique->isChecked();
    sound.Repeating = FDialog.Repetition->isChecked();
    sound.Radius = uint8_t(FDialog.Rayon->Position());
    sound.Thickness = uint8_t(FDialog.Epaisseur->Position());
    sound.X = uint16_t(Col);
    sound.Y = uint16_t(Row);
    sound.WaitMin = uint16_t(FDialog.AttenteMin->Position());
    sound.WaitAmplitude = uint16_t(FDialog.AttenteMax->Position());
    FDocument.AddSound(*FDocument.CurrentScene(), sound);
}

void TSoundPlacement::SoundDragMove(const TMapMouseEvent& Event)
{
    if (TBruitage* sound = FDocument.Selection().Sound)
        FDocument.MoveSound(*sound, Event.Step.x(), Event.Step.y());
}

bool TSoundPlacement::Nudge(QPoint Delta, QPoint Last)
{
    TBruitage* sound = FDocument.Selection().Sound;
    if (!sound)
        return false;
    const QPoint d = NudgeWithin(QRect(sound->X, sound->Y, 1, 1), Delta, Last);
    FDocument.MoveSound(*sound, sound->X + d.x(), sound->Y + d.y());
    return true;
}
