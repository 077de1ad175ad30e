#pragma once
// Every modal box and file dialog of the editor goes through one small
// interface, so that tests can answer them with a script.

#include <QString>

class QDialog;
class QWidget;

enum class TModalResult { None, Ok, Cancel, Yes, No };
// The buttons of a confirmation box. Reload and Replace answer Yes, Keep
// answers No ("Garder ma version"), Cancel ("Annuler") Cancel.
enum class TConfirmButtons { YesNo, YesNoCancel, ReloadKeep, ReplaceCancel };

// The settings of one file dialog, kept between uses; a command sets what it
// needs before Execute.
struct TFileDialog {
    enum TKind { fdOpen, fdSave };
    TKind Kind = fdOpen;
    QString Title;
    // Pairs "description|patterns", joined by "|"; patterns separated by ";".
    QString Filter;
    QString FileName;
    QString DefaultExt;

    // Shows the dialog; true, with FileName the chosen path, when a file is confirmed.
    bool Execute(QWidget* Parent);
};

class TUserDialogs {
public:
    virtual ~TUserDialogs() = default;
    // A confirmation box; Yes, No or Cancel (Cancel also when the box is closed).
    virtual TModalResult Confirm(QWidget* Parent, const QString& Text, TConfirmButtons Buttons) = 0;
    virtual void ShowMessage(QWidget* Parent, const QString& Text) = 0;
    // The application's standard error box.
    virtual void ShowError(QWidget* Parent, const QString& Text) = 0;
    // The error box with technical details the user may unfold; boxes that
    // have no room for them show the text alone.
    virtual void ShowErrorWithDetails(QWidget* Parent, const QString& Text, const QString& Details)
    {
        (void)Details;
        ShowError(Parent, Text);
    }
    virtual bool ExecuteFileDialog(QWidget* Parent, TFileDialog& Dialog) = 0;
    // Shows one of the edit dialogs modally; Ok or Cancel.
    virtual TModalResult ExecDialog(QDialog& Dialog) = 0;
};

// The dialogs in use: the standard boxes unless a script was installed.
TUserDialogs& UserDialogs();
// Installs Dialogs (nullptr restores the standard boxes); returns the previous one.
TUserDialogs* SetUserDialogs(TUserDialogs* Dialogs);

// The part of a path after its last "/" or "\".
QString ExtractFileName(const QString& Path);

// "Fichier scénario|*.sco" in the form of the system file dialogs: "Fichier scénario (*.sco)".
QString FileDialogNameFilters(const QString& Filter);
