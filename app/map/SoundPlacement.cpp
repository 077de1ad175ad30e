#include "map/SoundPlacement.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "Cp1252.h"
#include "UnitScene.h"
#include "dialogs/Dialogs.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "document/TScenarioDocument.h"
#include "map/MapMarks.h"
#include "map/TMapViewport.h"
#include "widgets/TUpDown.h"

TSoundPlacement::TSoundPlacement(TScenarioDocument& Document, TFenetreEditionBruitage& Dialog,
                                 std::function<void()> FocusTree, std::function<void()> DeleteSelected)
    : TItemTool(Document, TItemKind::Sound), FDocument(Document), FDialog(Dialog), FFocusTree(std::move(FocusTree)),
      FDeleteSelected(std::move(DeleteSelected))
{
}

void TSoundPlacement::MousePressed(const TMapMouseEvent& Event)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    if (Event.Button == Qt::LeftButton) {
        TBruitage* sound = scene->FindBruitageAt(Event.Step.x(), Event.Step.y());
        const Qt::KeyboardModifiers keys = Event.Modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
        if (!sound) {
            FSelection.StartBand(Event.Step, keys);
            return;
        }
        if (!ClickWithKeys(Event, sound)) {
            if (GrabsMany(sound))
                StartMovingMany(Event.Step, sound);
            else {
                FDocument.SelectSound(sound);
                StartDrag();
            }
        }
        FFocusTree();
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
    if (FollowSelection(Event))
        return;
    if (TBruitage* sound = FDocument.Selection().Sound())
        FDocument.MoveSound(*sound, Event.Step.x(), Event.Step.y());
}

bool TSoundPlacement::Nudge(QPoint Delta, QPoint Last)
{
    if (FSelection.Selected().Count() > 1)
        return FSelection.Nudge(Delta, Last);
    TBruitage* sound = FDocument.Selection().Sound();
    if (!sound)
        return false;
    const QPoint d = NudgeWithin(QRect(sound->X, sound->Y, 1, 1), Delta, Last);
    FDocument.MoveSound(*sound, sound->X + d.x(), sound->Y + d.y());
    return true;
}

bool TSoundPlacement::DeleteSelected()
{
    FDeleteSelected();
    return true;
}

void TSoundPlacement::DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    const int stepX = Viewport.ToWidget(Viewport.StepX());
    const int stepY = Viewport.ToWidget(Viewport.StepY());
    const std::unordered_set<const void*> selection = FSelection.SelectedSet();
    for (const auto& sound : Scene.Bruitages) {
        const bool selected = selection.count(sound.get()) != 0;
        const QColor& outline = selected ? HighlightYellow : OutlineBlack;
        const QColor& color = MarkerRed;
        const QPoint s = Viewport.StepToWidget(QPoint(sound->X, sound->Y));
        const int w = std::max(stepX, 3), h = std::max(stepY, 3);
        const int t = selected ? 2 : 1;
        FrameRect(Canvas, s.x() - t, s.y() - t, s.x() + w + t, s.y() + h + t, t, outline);
        Canvas.fillRect(s.x(), s.y(), w, h, color);
        const int cx = s.x() + stepX / 2;
        const int cy = s.y() + stepY / 2;
        const int r = sound->Radius;
        const int outer = sound->Radius + sound->Thickness;
        // The hatched radius, then the outer ring of the fade over a black one.
        Canvas.setPen(QPen(color, 1));
        Canvas.setBrush(QBrush(color, Qt::DiagCrossPattern));
        Ellipse(Canvas, cx - r * stepX, cy - r * stepY, cx + r * stepX, cy + r * stepY);
        Canvas.setBrush(Qt::NoBrush);
        Canvas.setPen(QPen(outline, selected ? 6 : 4));
        Ellipse(Canvas, cx - outer * stepX, cy - outer * stepY, cx + outer * stepX, cy + outer * stepY);
        Canvas.setPen(QPen(color, 2));
        Ellipse(Canvas, cx - outer * stepX, cy - outer * stepY, cx + outer * stepX, cy + outer * stepY);
    }
    FSelection.DrawBand(Canvas, Viewport);
}
