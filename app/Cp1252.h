#pragma once
// Conversion between the code page 1252 bytes that the model keeps and the
// QString text of the widgets, through the code page's table in the core.
// Only the user interface converts.

#include <QString>
#include <optional>
#include <string>

// Every byte maps to one character; the five bytes that code page 1252 leaves
// undefined map to the control characters of the same value, so that text
// read from a file comes back byte for byte.
QString FromCp1252(const std::string& Text);
// Characters that code page 1252 cannot hold become '?'.
std::string ToCp1252(const QString& Text);

// The search key (ScenarioSearch.h) of typed text, its accents dropped
// first; nothing when it holds a character that no text of the code page
// can hold, which then matches nothing.
std::optional<std::string> SearchKeyOf(const QString& Text);
