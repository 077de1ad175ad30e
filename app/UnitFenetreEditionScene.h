#pragma once
// The dialog that edits a scene's properties: code, label, music and
// ambiance files, active flag, size in cells and default position.

#include <QDialog>
#include <QString>
#include <exception>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TLabeledEdit;
class TUpDown;

class TFenetreEditionScene : public QDialog {
public:
    explicit TFenetreEditionScene(QWidget* Parent);

    TLabeledEdit* Code;
    TLabeledEdit* Libelle;
    TLabeledEdit* Musique;
    TLabeledEdit* Ambiance;
    QCheckBox* ActiveDefaut;
    QLineEdit* ChampLargeurTerrain;
    TUpDown* LargeurScene;
    QLineEdit* ChampHauteurTerrain;
    TUpDown* HauteurScene;
    QLineEdit* PositionX;
    QLineEdit* PositionY;
    QLineEdit* Direction;
    QPushButton* Button1;
    QPushButton* Button2;
};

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
