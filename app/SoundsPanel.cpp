#include "SoundsPanel.h"

#include <QCheckBox>
#include <QLineEdit>

#include "Cp1252.h"
#include "Dialogs.h"
#include "ListControls.h"
#include "TUpDown.h"
#include "ToolPageLists.h"
#include "UnitFenetreEditionBruitage.h"
#include "UnitScene.h"

namespace {

// A control left as it showed the value keeps the value, so that one it
// cannot show (a text longer than the edit takes, a number beyond the
// up-down's range) is not cut by an edit of the other fields.
std::string TakeBackText(const std::string& Own, const QString& Shown, const QString& Now)
{
    return Now == Shown ? Own : ToCp1252(Now);
}

template <class T>
T TakeBackNumber(T Own, int Shown, int Now)
{
    return Now == Shown ? Own : T(Now);
}

} // namespace

TSoundsPanel::TSoundsPanel(TObjetScene* const& Scene, TTreeView* ArbreBruitage, TFenetreEditionBruitage& Dialog,
                           std::function<void()> ZonePaint)
    : FScene(Scene), FArbreBruitage(ArbreBruitage), FDialog(Dialog), FZonePaint(std::move(ZonePaint))
{
}

void TSoundsPanel::ArbreBruitageDblClick()
{
    QTreeWidgetItem* node = SelectedNode(FArbreBruitage);
    TBruitage* sound = NodeObject<TBruitage>(node);
    if (!sound || !FScene)
        return;

    TFenetreEditionBruitage& d = FDialog;
    d.Code->setText(FromCp1252(sound->Code));
    d.Fichier->setText(FromCp1252(sound->FileName));
    d.Automatique->setChecked(sound->Automatic);
    d.Repetition->setChecked(sound->Repeating);
    d.Rayon->SetPosition(sound->Radius);
    d.Epaisseur->SetPosition(sound->Thickness);
    d.AttenteMin->SetPosition(sound->WaitMin);
    d.AttenteMax->SetPosition(sound->WaitAmplitude);
    const QString code = d.Code->text();
    const QString fileName = d.Fichier->text();
    const int radius = d.Rayon->Position();
    const int thickness = d.Epaisseur->Position();
    const int waitMin = d.AttenteMin->Position();
    const int waitAmplitude = d.AttenteMax->Position();
    if (UserDialogs().ExecDialog(d) != TModalResult::Ok)
        return;

    TBruitage edited = *sound;
    edited.Code = TakeBackText(sound->Code, code, d.Code->text());
    edited.FileName = TakeBackText(sound->FileName, fileName, d.Fichier->text());
    edited.Automatic = d.Automatique->isChecked();
    edited.Repeating = d.Repetition->isChecked();
    edited.Radius = TakeBackNumber(sound->Radius, radius, d.Rayon->Position());
    edited.Thickness = TakeBackNumber(sound->Thickness, thickness, d.Epaisseur->Position());
    edited.WaitMin = TakeBackNumber(sound->WaitMin, waitMin, d.AttenteMin->Position());
    edited.WaitAmplitude = TakeBackNumber(sound->WaitAmplitude, waitAmplitude, d.AttenteMax->Position());
    const bool changed = edited.Code != sound->Code || edited.FileName != sound->FileName ||
                         edited.Automatic != sound->Automatic || edited.Repeating != sound->Repeating ||
                         edited.Radius != sound->Radius || edited.Thickness != sound->Thickness ||
                         edited.WaitMin != sound->WaitMin || edited.WaitAmplitude != sound->WaitAmplitude;
    if (changed) {
        *sound = edited;
        FScene->Scenario->Modified = true;
    }
    node->setText(0, SoundNodeText(*sound));
    FZonePaint();
}

void TSoundsPanel::ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Delete || !FScene)
        return;
    QTreeWidgetItem* node = SelectedNode(FArbreBruitage);
    // A group node is refused: its sounds stay in the scene, so their nodes stay too.
    TBruitage* sound = NodeObject<TBruitage>(node);
    if (!sound)
        return;
    FScene->RemoveBruitage(sound);
    FScene->Scenario->Modified = true;
    // Nothing stays selected, so that a drag on the map cannot go on with
    // the node that takes the deleted one's place.
    delete node;
    FArbreBruitage->clearSelection();
    FZonePaint();
}
