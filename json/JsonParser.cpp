#include "JsonParser.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "ScenarioJson.h"

namespace {

constexpr unsigned ParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

class TRapidJsonDocument final : public TJsonDocument {
public:
    rapidjson::Document Document;

    TJsonValue Root() const override { return {*this, &Document}; }

    TJsonType TypeOf(const void* Node) const override
    {
        switch (V(Node).GetType()) {
        case rapidjson::kNullType: return TJsonType::Null;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return TJsonType::Boolean;
        case rapidjson::kNumberType: return TJsonType::Number;
        case rapidjson::kStringType: return TJsonType::String;
        case rapidjson::kArrayType: return TJsonType::Array;
        case rapidjson::kObjectType: return TJsonType::Object;
        }
        return TJsonType::Null;
    }
    bool BooleanOf(const void* Node) const override { return V(Node).IsTrue(); }
    bool IntegerOf(const void* Node, int64_t& Value) const override
    {
        const rapidjson::Value& v = V(Node);
        if (v.IsInt64()) {
            Value = v.GetInt64();
            return true;
        }
        if (!v.IsDouble())
            return false;
        // 7.0 and 7e0 are the whole number 7.
        const double d = v.GetDouble();
        if (std::floor(d) != d || d < -9.2e18 || d > 9.2e18)
            return false;
        Value = int64_t(d);
        return true;
    }
    double NumberOf(const void* Node) const override { return V(Node).IsNumber() ? V(Node).GetDouble() : 0; }
    std::string_view StringOf(const void* Node) const override
    {
        const rapidjson::Value& v = V(Node);
        return v.IsString() ? std::string_view(v.GetString(), v.GetStringLength()) : std::string_view();
    }
    size_t SizeOf(const void* Node) const override
    {
        const rapidjson::Value& v = V(Node);
        return v.IsArray() ? v.Size() : v.IsObject() ? v.MemberCount() : 0;
    }
    const void* ElementOf(const void* Node, size_t Index) const override { return &V(Node).Begin()[Index]; }
    std::string_view KeyOf(const void* Node, size_t Index) const override
    {
        const rapidjson::Value& name = V(Node).MemberBegin()[rapidjson::SizeType(Index)].name;
        return std::string_view(name.GetString(), name.GetStringLength());
    }
    const void* MemberOf(const void* Node, size_t Index) const override
    {
        return &V(Node).MemberBegin()[rapidjson::SizeType(Index)].value;
    }

private:
    static const rapidjson::Value& V(const void* Node) { return *static_cast<const rapidjson::Value*>(Node); }
};

// Follows a parse to tell, when it fails, the JSON Pointer of the value it
// was in: an array's element being read, an object's member once its name
// is read.
class TPathTracker : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TPathTracker> {
public:
    bool Default()
    {
        ValueDone();
        return true;
    }
    bool StartObject()
    {
        FStack.push_back(TFrame{false, 0, {}, false});
        return true;
    }
    bool Key(const char* Name, rapidjson::SizeType Length, bool)
    {
        FStack.back().Key.assign(Name, Length);
        FStack.back().HasKey = true;
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        FStack.pop_back();
        ValueDone();
        return true;
    }
    bool StartArray()
    {
        FStack.push_back(TFrame{true, 0, {}, false});
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        FStack.pop_back();
        ValueDone();
        return true;
    }

    std::string Path() const
    {
        std::string path;
        for (const TFrame& f : FStack) {
            if (!f.IsArray && !f.HasKey)
                break;
            path += '/';
            path += f.IsArray ? std::to_string(f.Next) : JsonPointerToken(f.Key);
        }
        return path;
    }

private:
    struct TFrame {
        bool IsArray;
        size_t Next = 0;
        std::string Key;
        bool HasKey = false;
    };
    void ValueDone()
    {
        if (FStack.empty())
            return;
        if (FStack.back().IsArray)
            ++FStack.back().Next;
        else
            FStack.back().HasKey = false;
    }
    std::vector<TFrame> FStack;
};

// "Invalid value." as "invalid value".
std::string Sentence(const char* Text)
{
    std::string s = Text;
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z')
        s[0] = char(s[0] - 'A' + 'a');
    return s;
}

} // namespace

std::unique_ptr<TJsonDocument> ParseJson(std::string_view Text, TJsonRefusal& Error)
{
    auto document = std::make_unique<TRapidJsonDocument>();
    document->Document.Parse<ParseFlags>(Text.data(), Text.size());
    if (!document->Document.HasParseError())
        return document;

    // Parsed again, only to tell where it stopped.
    TPathTracker tracker;
    rapidjson::Reader reader;
    rapidjson::MemoryStream bytes(Text.data(), Text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    reader.Parse<ParseFlags>(input, tracker);
    const size_t offset = std::min(document->Document.GetErrorOffset(), Text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (Text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((uint8_t(Text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    Error.Path = tracker.Path();
    Error.Reason = "not JSON: " + Sentence(rapidjson::GetParseError_En(document->Document.GetParseError())) +
                   " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
    return nullptr;
}
