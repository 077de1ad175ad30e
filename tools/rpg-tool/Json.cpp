#include "Json.h"

#include <cstdio>

namespace {

// Unicode code points of bytes 0x80..0x9F in code page 1252; the five
// undefined bytes map to the C1 control of the same value.
const uint16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 0x80 && c < 0xA0)
            AppendUtf8(out, Cp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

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
    return Utf8(Cp1252ToUtf8(cp1252));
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
