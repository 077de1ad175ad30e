#pragma once
// "Exporter l'image...": the dialog that chooses what to export, and the
// writing of the picture as a PNG file. The whole scene is rendered and
// written band by band, with a progress box and its "Annuler" for scenes that
// take more than half a second; the view is written as shown, with every
// decors object even while the view hides them. A file is replaced only
// once it is complete: a failed or cancelled export leaves whatever the name
// held.

#include <QDialog>
#include <functional>

#include "dialogs/Dialogs.h"

class QImage;
class QPushButton;
class QRadioButton;
class TObjetScene;

class TFenetreExportImage : public QDialog {
public:
    explicit TFenetreExportImage(QWidget* Parent);

    // The command: asks what to export and where, then writes the whole of
    // Scene, or the picture of the view that ViewPicture draws.
    void ExportPicture(const TObjetScene& Scene, const std::function<QImage()>& ViewPicture);

    QRadioButton* SceneEntiere;
    QRadioButton* VueAffichee;
    QPushButton* Button1;
    QPushButton* Button2;
    // Where the picture goes, a PNG file.
    TFileDialog FenetreExporter;
};

// Writes the whole of Scene as rpg-tool render --size whole draws it (the
// decors as a library just loaded shows them). False when the user
// cancelled; raises EInOutError when the file cannot be written.
bool ExportScenePicture(QWidget* Parent, const TObjetScene& Scene, const QString& FileName);
// Writes Picture; raises EInOutError when the file cannot be written.
void ExportViewPicture(const QImage& Picture, const QString& FileName);
