#include "JsonWriter.h"

#include <cstdio>

#include "CodePage1252.h"

void TJsonWriter::Separate()
{
    if (FNeedComma)
        FText += ',';
    FNeedComma = true;
}

TJsonWriter& TJsonWriter::BeginObject()
{
    Separate();
    FText += '{';
    FNeedComma = false;
    return *this;
}

TJsonWriter& TJsonWriter::EndObject()
{
    FText += '}';
    FNeedComma = true;
    return *this;
}

TJsonWriter& TJsonWriter::BeginArray()
{
    Separate();
    FText += '[';
    FNeedComma = false;
    return *this;
}

TJsonWriter& TJsonWriter::EndArray()
{
    FText += ']';
    FNeedComma = true;
    return *this;
}

TJsonWriter& TJsonWriter::Key(const std::string& name)
{
    Utf8(name);
    FText += ':';
    FNeedComma = false;
    return *this;
}

TJsonWriter& TJsonWriter::String(const std::string& cp1252)
{
    return Utf8(Utf8FromCp1252(cp1252));
}

TJsonWriter& TJsonWriter::Utf8(const std::string& text)
{
    Separate();
    FText += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"': FText += "\\\""; break;
        case '\\': FText += "\\\\"; break;
        case '\n': FText += "\\n"; break;
        case '\r': FText += "\\r"; break;
        case '\t': FText += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                FText += buf;
            } else {
                FText += char(c);
            }
        }
    }
    FText += '"';
    return *this;
}

TJsonWriter& TJsonWriter::Int(long long value)
{
    Separate();
    FText += std::to_string(value);
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value)
{
    Separate();
    FText += value ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::Null()
{
    Separate();
    FText += "null";
    return *this;
}

std::string TJsonWriter::Take()
{
    std::string text = std::move(FText);
    Clear();
    return text;
}

TJsonWriter& TJsonWriter::EndLine()
{
    FText += '\n';
    FNeedComma = false;
    return *this;
}
