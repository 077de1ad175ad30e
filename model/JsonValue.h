#pragma once
// A read-only view of a parsed JSON document, through which the core reads
// JSON without knowing the parser: a TJsonValue is a small handle on one
// value of a document that a parser outside the core keeps (json/). Strings
// are UTF-8 as the text held them; the views stay valid while the document
// lives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A value of a document that a reader refuses, or the place where text stops
// being JSON: where (a JSON Pointer as RFC 6901 writes it, "" for the
// document itself) and why.
struct TJsonRefusal {
    std::string Path;
    std::string Reason;
};

enum class TJsonType { Null, Boolean, Number, String, Array, Object };

class TJsonDocument;

class TJsonValue {
public:
    TJsonValue(const TJsonDocument& Document, const void* Node) : FDocument(&Document), FNode(Node) {}

    TJsonType Type() const;
    bool Boolean() const;
    // The number's value when it is a whole number that int64_t holds
    // (written 7, 7.0 or 7e0); false for a fraction or a larger number.
    bool Integer(int64_t& Value) const;
    double Number() const;
    std::string_view String() const;
    // The elements of an array or the members of an object; 0 for other values.
    size_t Size() const;
    // Element Index of an array.
    TJsonValue At(size_t Index) const;
    // Member Index of an object, in the order of the text: its name and value.
    std::string_view Key(size_t Index) const;
    TJsonValue Member(size_t Index) const;

private:
    const TJsonDocument* FDocument;
    const void* FNode;
};

// What a parser implements for its documents; the handles call it.
class TJsonDocument {
public:
    virtual ~TJsonDocument() = default;
    virtual TJsonValue Root() const = 0;

    virtual TJsonType TypeOf(const void* Node) const = 0;
    virtual bool BooleanOf(const void* Node) const = 0;
    virtual bool IntegerOf(const void* Node, int64_t& Value) const = 0;
    virtual double NumberOf(const void* Node) const = 0;
    virtual std::string_view StringOf(const void* Node) const = 0;
    virtual size_t SizeOf(const void* Node) const = 0;
    virtual const void* ElementOf(const void* Node, size_t Index) const = 0;
    virtual std::string_view KeyOf(const void* Node, size_t Index) const = 0;
    virtual const void* MemberOf(const void* Node, size_t Index) const = 0;
};

inline TJsonType TJsonValue::Type() const { return FDocument->TypeOf(FNode); }
inline bool TJsonValue::Boolean() const { return FDocument->BooleanOf(FNode); }
inline bool TJsonValue::Integer(int64_t& Value) const { return FDocument->IntegerOf(FNode, Value); }
inline double TJsonValue::Number() const { return FDocument->NumberOf(FNode); }
inline std::string_view TJsonValue::String() const { return FDocument->StringOf(FNode); }
inline size_t TJsonValue::Size() const { return FDocument->SizeOf(FNode); }
inline TJsonValue TJsonValue::At(size_t Index) const { return {*FDocument, FDocument->ElementOf(FNode, Index)}; }
inline std::string_view TJsonValue::Key(size_t Index) const { return FDocument->KeyOf(FNode, Index); }
inline TJsonValue TJsonValue::Member(size_t Index) const { return {*FDocument, FDocument->MemberOf(FNode, Index)}; }
