#pragma once
// The base of the editor's edit dialogs: controls drawn in pixels at the
// designed font and laid out again for any other (TDialogLayout), and a
// Valider that closes the dialog only when every number field holds a
// number (within its range, for a field of an up-down button). Otherwise the dialog stays open with everything typed in it, the
// first bad field selected, and a box over the dialog says what is wrong.

#include <QDialog>
#include <QString>
#include <exception>
#include <string>
#include <vector>

class QLineEdit;
class TDialogLayout;
class TUpDown;

// A conversion of a text to a number that failed.
class EConvertError : public std::exception {
public:
    explicit EConvertError(const QString& Text);
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The 32-bit signed integer written in Text (spaces around it allowed);
// raises EConvertError for anything else.
int StrToInt(const QString& Text);
// The same without raising: false for a text that is no such integer.
bool TryStrToInt(const QString& Text, int& Value);

class TEditDialog : public QDialog {
public:
    // Designed is the client size; a fixed size grows only as the font needs.
    TEditDialog(QWidget* Parent, QSize Designed, bool FixedSize);

    // The check Valider makes: true when every number field holds a number;
    // otherwise the first bad field is selected and the box shown.
    bool CheckFields();
    // Valider and Enter: closes with OK once the fields check.
    void accept() override;

    TDialogLayout& Layout() { return *FLayout; }

protected:
    // A field that must hold a 32-bit integer; Caption names it in the box.
    // The fields are checked in the order they are added.
    void AddIntegerField(QLineEdit* Field, const QString& Caption);
    // A field that must hold an integer within the range of its up-down button.
    void AddRangeField(QLineEdit* Field, const QString& Caption, const TUpDown* Range);

private:
    struct TNumberField {
        QLineEdit* Edit;
        QString Caption;
        const TUpDown* Range = nullptr;
    };
    TDialogLayout* FLayout;
    std::vector<TNumberField> FIntegerFields;
};
