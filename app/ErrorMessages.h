#pragma once
// The texts of the error box: what the user reads, in French, and the
// technical detail (the core's English message) kept for the box's details.

#include <QString>
#include <exception>

enum class TErrorKind;

struct TErrorMessage {
    QString Text;    // names the file and says why
    QString Details; // offsets and the system's message; may be empty
};

// The box for an error that interrupted a command. Errors of the record
// files are told by their kind; others keep their own (French) text.
TErrorMessage ErrorMessage(const std::exception& E);

// Why a file could not be read or written, as the box says it after the
// file's name ("le fichier est tronqué ou endommagé.").
QString ErrorReason(TErrorKind Kind);
