#pragma once
// A read-only settings file in the Windows INI dialect: "[SECTION]" headers
// and "KEY=value" lines, names compared without regard to case, values taken
// as they stand (backslashes and commas are plain characters, surrounding
// quotes are dropped). Values are decoded as UTF-8 when they are valid UTF-8,
// otherwise as code page 1252.

#include <QString>
#include <vector>

class TIniFile {
public:
    // Reads the whole file at once; a missing or unreadable file reads as empty.
    explicit TIniFile(const QString& FileName);

    // The value of the first line Ident in a section named Section, or Default.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;

private:
    struct TEntry {
        QString Section;
        QString Ident;
        QString Value;
    };
    std::vector<TEntry> FEntries;
};
