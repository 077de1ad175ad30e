#pragma once
// A writer of compact JSON text, as rpg-tool prints it and the clipboard
// carries it. Strings given to String are code page 1252 bytes, as stored in
// the data files, and come out as UTF-8.

#include <cstdint>
#include <string>

class TJsonWriter {
public:
    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();
    // Starts a member of the current object.
    TJsonWriter& Key(const std::string& name);
    TJsonWriter& String(const std::string& cp1252);
    // A string that is already UTF-8 (or ASCII).
    TJsonWriter& Utf8(const std::string& text);
    TJsonWriter& Int(long long value);
    TJsonWriter& Bool(bool value);
    TJsonWriter& Null();
    // Ends a line of JSON Lines: the next value starts a new document.
    TJsonWriter& EndLine();

    const std::string& Text() const { return FText; }
    // Hands the text over and starts again empty.
    std::string Take();
    void Clear() { FText.clear(); FNeedComma = false; }

private:
    void Separate();
    std::string FText;
    bool FNeedComma = false;
};
