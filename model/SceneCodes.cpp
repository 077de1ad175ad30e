#include "SceneCodes.h"

#include <algorithm>

void TCodeNumbering::Take(const std::string& Code)
{
    if (!Code.empty())
        FTaken.insert(Code);
}

std::string TCodeNumbering::Unique(const std::string& Code)
{
    if (Code.empty())
        return Code;
    if (FTaken.insert(Code).second)
        return Code;

    // "Stem-N" counts on from N + 1, any other code from 2.
    std::string_view stem = Code;
    uint32_t first = 2;
    const size_t hyphen = Code.rfind('-');
    const size_t digits = hyphen == std::string::npos ? 0 : Code.size() - hyphen - 1;
    if (digits >= 1 && digits <= 9 &&
        std::all_of(Code.begin() + long(hyphen) + 1, Code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        stem = std::string_view(Code).substr(0, hyphen);
        first = uint32_t(std::stoul(Code.substr(hyphen + 1))) + 1;
    }
    std::string key(stem);
    std::transform(key.begin(), key.end(), key.begin(), UpperAscii);
    key += '-';
    key += std::to_string(first);
    uint32_t& next = FNext.try_emplace(key, first).first->second;
    for (;; ++next) {
        std::string candidate(stem);
        candidate += '-';
        candidate += std::to_string(next);
        if (FTaken.insert(candidate).second) {
            ++next;
            return candidate;
        }
    }
}
