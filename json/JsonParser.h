#pragma once
// JSON text parsed by a maintained parser (RapidJSON) and read through the
// core's value interface (JsonValue.h), with nothing copied out of the
// parser's own document. The text is refused when it is not exactly one JSON
// value in UTF-8: bad syntax, invalid UTF-8 (also through escapes: a lone
// surrogate), a number too large for a double, trailing text. Nesting of any
// depth is parsed without recursion. A UTF-8 byte order mark before the value
// is allowed.

#include <memory>
#include <string_view>

#include "JsonValue.h"

// The document of Text, or nullptr with Error set: the JSON Pointer of the
// value where the text stopped being JSON, and "not JSON: why (line L,
// column C)". The document does not refer to Text.
std::unique_ptr<TJsonDocument> ParseJson(std::string_view Text, TJsonRefusal& Error);
