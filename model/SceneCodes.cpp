#include "SceneCodes.h"

#include <algorithm>
#include <vector>

namespace {

// A code's stem and number when it ends in a hyphen and a number of one to
// nine digits; Digits tells whether the number is written as to_string
// writes it (no leading zero), so that a numbered code can be that one.
struct TNumberedCode {
    std::string_view Stem;
    uint32_t Number = 0;
    bool Numbered = false;
    bool Canonical = false;
};

TNumberedCode Split(const std::string& Code)
{
    TNumberedCode split{Code};
    const size_t hyphen = Code.rfind('-');
    if (hyphen == std::string::npos)
        return split;
    const size_t digits = Code.size() - hyphen - 1;
    if (digits < 1 || digits > 9 ||
        !std::all_of(Code.begin() + long(hyphen) + 1, Code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return split;
    split.Stem = std::string_view(Code).substr(0, hyphen);
    split.Number = uint32_t(std::stoul(Code.substr(hyphen + 1)));
    split.Numbered = true;
    split.Canonical = digits == 1 || Code[hyphen + 1] != '0';
    return split;
}

std::string Upper(std::string_view Text)
{
    std::string upper(Text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
    return upper;
}

} // namespace

void TCodeNumbering::Register(const std::string& Code)
{
    if (!FTaken.insert(Code).second)
        return;
    const TNumberedCode split = Split(Code);
    if (split.Canonical)
        FNumbers[Upper(split.Stem)].try_emplace(split.Number, split.Number + 1);
}

void TCodeNumbering::Take(const std::string& Code)
{
    if (!Code.empty())
        Register(Code);
}

std::string TCodeNumbering::Unique(const std::string& Code)
{
    if (Code.empty() || !FTaken.count(Code)) {
        Take(Code);
        return Code;
    }
    // "Stem-N" counts on from N + 1, any other code from 2.
    const TNumberedCode split = Split(Code);
    const std::string_view stem = split.Numbered ? split.Stem : std::string_view(Code);
    auto& taken = FNumbers[Upper(stem)];
    uint32_t number = split.Numbered ? split.Number + 1 : 2;
    // Follow the taken numbers to a free one, then point them all at it.
    std::vector<uint32_t> path;
    for (auto it = taken.find(number); it != taken.end(); it = taken.find(number)) {
        path.push_back(number);
        number = it->second;
    }
    for (uint32_t passed : path)
        taken[passed] = number;
    std::string code(stem);
    code += '-';
    code += std::to_string(number);
    Register(code);
    return code;
}
