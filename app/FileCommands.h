#pragma once
// The commands of the "&Fichier" menu on the document: New, Open, the recent
// files (those of "./rpg.ini", then the user's own), Save with its backup,
// Save as, a scenario file dropped on the window, and the question
// "Enregistrer les modifications ?" that guards every command that would
// discard unsaved work. Boxes and file dialogs open over the window.

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "dialogs/Dialogs.h"

class QAction;
class QMenu;
class QMimeData;
class QWidget;
class TRecoveryKeeper;
class TScenarioDocument;

class TFileCommands : public QObject {
    Q_OBJECT

public:
    // OpenDialog is the window's file-open dialog, shared with the scene
    // panel; EndDrag stops a drag in progress on the map; Recovery keeps the
    // copies of unsaved work and offers those of the file opened.
    TFileCommands(TScenarioDocument& Document, QWidget* Window, TFileDialog& OpenDialog, std::function<void()> EndDrag,
                  TRecoveryKeeper& Recovery);

    // Adds the recent-file items at the end of Menu: those of "./rpg.ini" up
    // to its first missing key, then the user's own list.
    void AddRecentItems(QMenu* Menu);

    // Yes when the caller may go on: the scenario is saved, or the user
    // chose not to save it.
    TModalResult AskSaveChanges();
    // Empties the scenario, the scene list and the file name; hides the map.
    void CloseScenario();
    // Loads the scenario at FileName (after the save question) and lists its
    // scenes; a file that is not a scenario is told in a box, and one that
    // cannot be read leaves the scenario open before as it was. A copy of
    // unsaved work on it that an ended run of the editor left is offered first.
    void OpenScenario(const QString& FileName);

    void MenuNouveauClick();
    void MenuChargerClick();
    void MenuEnregistrerClick();
    void MenuEnregistrerSousClick();

    // The first local .sco file a drag carries, or an empty string.
    static QString DroppedScenario(const QMimeData* Data);
    // Opens a scenario file dropped on the window, as Open does.
    void DropScenario(const QString& FileName);

signals:
    // Why a command did nothing, for the status bar.
    void StatusMessage(const QString& Text);

private:
    // OpenScenario once the save question is answered.
    void LoadScenario(const QString& FileName);
    // A file of "./rpg.ini": opened, or its item hidden when it is gone.
    void MenuFile1Click(QAction* Sender);
    // A file of the user's own recent list: opened, or taken off the list when it is gone.
    void MenuRecentClick(QAction* Sender);
    // The user's recent list in the menu, under the entries of "./rpg.ini".
    void UpdateUserRecentMenu();
    // The captions of the recent files listed: their names, and folders for
    // names that several files share.
    void UpdateRecentCaptions();
    // The file opened or saved goes first in the user's list.
    void RememberFile(const QString& FileName);
    // True when Save may write the scenario's file: it is as the last load or
    // save left it, or the user chose to replace what another program wrote.
    bool MayOverwrite();
    // Writes the scenario under its name and lists the file.
    void WriteScenario();

    TScenarioDocument& FDocument;
    QWidget* FWindow;
    TFileDialog& FenetreOuvrir;
    TFileDialog FenetreSauver;
    std::function<void()> FEndDrag;
    TRecoveryKeeper& FRecovery;
    std::array<QString, 5> FRecentFiles;
    std::array<QAction*, 5> MenuFile{};   // MenuFile1 to MenuFile5
    std::array<QAction*, 5> MenuRecent{}; // MenuRecent1 to MenuRecent5
    QAction* SeparateurRecents = nullptr;
};
