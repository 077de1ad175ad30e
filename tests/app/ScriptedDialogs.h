#pragma once
// Test support for the editor: dialogs answered from a script, a working
// folder switch, fixture writers and the test program's entry point.

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TEditorApplication.h"
#include "dialogs/Dialogs.h"

// Answers every box and dialog from queues filled by the test, and records
// what was shown. A box without a scripted answer is recorded in Unexpected
// and answered Cancel.
class TScriptedDialogs final : public TUserDialogs {
public:
    TScriptedDialogs();
    ~TScriptedDialogs() override;
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    // Scripts, used in order.
    std::deque<TModalResult> ConfirmAnswers;
    // A path to confirm, or nullopt to cancel the file dialog.
    std::deque<std::optional<QString>> FileAnswers;
    // Fills the dialog's controls and returns how it closes. An edit dialog
    // whose fields do not check stays open: the next answer goes on with it.
    std::deque<std::function<TModalResult(QDialog&)>> DialogAnswers;

    // What was shown.
    QStringList Questions;
    QStringList Messages;
    QStringList Errors;
    QStringList ErrorDetails; // one per error, empty when it had none
    std::vector<TFileDialog> FileDialogs;
    QStringList Unexpected;

    TModalResult Confirm(QWidget* Parent, const QString& Text, TConfirmButtons Buttons) override;
    void ShowMessage(QWidget* Parent, const QString& Text) override;
    void ShowError(QWidget* Parent, const QString& Text) override;
    void ShowErrorWithDetails(QWidget* Parent, const QString& Text, const QString& Details) override;
    bool ExecuteFileDialog(QWidget* Parent, TFileDialog& Dialog) override;
    TModalResult ExecDialog(QDialog& Dialog) override;

    // True when every scripted answer was used and nothing unexpected was shown.
    bool AllUsed() const;

private:
    TUserDialogs* FPrevious;
};

// Puts the per-user settings of the editor (Qt's user scope) and its state
// folder (the recovery files) in a folder of their own until destroyed, so
// that no test reads or writes the user's.
class TUserSettingsFolder {
public:
    TUserSettingsFolder();
    ~TUserSettingsFolder();
    TUserSettingsFolder(const TUserSettingsFolder&) = delete;
    TUserSettingsFolder& operator=(const TUserSettingsFolder&) = delete;

    QString Path() const { return FFolder.path(); }

private:
    QTemporaryDir FFolder;
};

// Forgets every per-user setting written so far.
void ClearUserSettings();

// Makes Folder the working folder until destroyed.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const QString& Folder);
    ~TWorkingFolder();

private:
    QString FPrevious;
};

// A library with two textures ("Herbe" of 3 frames, "Sable" of 1), 142 x 72
// frames of one flat colour each, and decors in groups: "Arbre" (group
// Foret), "Rocher" (none), "Sapin" (group Foret), "Puits" (group Village).
void WriteSampleLibrary(const std::string& FileName);

// A library of flat textures of three frames each and decors without a
// group or a picture, by their names in order.
void WriteLibrary(const std::string& FileName, const std::vector<std::string>& Textures,
                  const std::vector<std::string>& Decors);

// Writes a scenario titled Title with one 10 x 8 scene per code, labelled
// "Libellé " and the code.
void WriteScenario(const std::string& FileName, const std::vector<std::string>& Codes, const std::string& Title = "");

// Copies the sample made at build time, its scenario, its library and the
// music and sound files it names, into Folder.
void CopySample(const std::string& Folder);

// The child of Parent named Name that is a T: a widget of the window, found
// as a script of the user would find it. The test stops when there is none.
template <class T>
T* Named(const QObject& Parent, const QString& Name)
{
    for (QObject* child : Parent.findChildren<QObject*>(Name))
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    qFatal("no child named %s of the expected class", qPrintable(Name));
}

// The one child of Parent that is a T (a panel, a page, the map view). The
// test stops when there is none or more than one.
template <class T>
T& Only(const QObject& Parent)
{
    T* only = nullptr;
    for (QObject* child : Parent.findChildren<QObject*>())
        if (auto* found = dynamic_cast<T*>(child)) {
            if (only)
                qFatal("more than one child of the class asked for");
            only = found;
        }
    if (!only)
        qFatal("no child of the class asked for");
    return *only;
}

class TFenetreScenario;
class TObjetScene;
enum class TToolPage;
// Copies the sample into Folder, opens it in Window shown at 1100 x 760 and
// makes its first scene, the village, current.
void OpenSampleInWindow(TFenetreScenario& Window, const std::string& Folder);
// Lists Scene in the shown window (1000 x 700), makes it current, opens Page
// and clears the modified state, as a fixture's starting point.
void ShowSceneOnPage(TFenetreScenario& Window, TObjetScene* Scene, TToolPage Page);

// Runs the test object in an editor application.
#define RPG_EDITOR_TEST_MAIN(TestClass)                                                                                \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TEditorApplication application(argc, argv);                                                                    \
        TUserSettingsFolder settings;                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
