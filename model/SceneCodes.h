#pragma once
// The codes of a scene's items, compared as the editor compares decors
// codes: ignoring the case of the letters a to z. And the numbering that
// gives an item put into a scene a code that no other item of its kind there
// holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

inline char UpperAscii(char C)
{
    return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C;
}

inline bool SameCode(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (UpperAscii(A[i]) != UpperAscii(B[i]))
            return false;
    return true;
}

// Hash and equality of codes ignoring the case of a to z, for sets and maps
// keyed by codes or by views of them.
struct TCodeHash {
    size_t operator()(std::string_view Code) const
    {
        size_t h = 14695981039346656037ull;
        for (char c : Code)
            h = (h ^ uint8_t(UpperAscii(c))) * 1099511628211ull;
        return h;
    }
};
struct TCodeEqual {
    bool operator()(std::string_view A, std::string_view B) const { return SameCode(A, B); }
};
using TCodeSet = std::unordered_set<std::string_view, TCodeHash, TCodeEqual>;
template <class T>
using TCodeMap = std::unordered_map<std::string_view, T, TCodeHash, TCodeEqual>;

// Codes unique among the codes taken: those of the items already there and
// those given out. A free code is kept; a taken one is numbered on:
// "Maison-1" taken gives "Maison-2" (or the next of "Maison-3", "Maison-4"...
// that is free), and a code that does not end in a hyphen and a number of
// at most nine digits gets one counted from 2: "ARBRE" gives "ARBRE-2".
// The empty code is never taken and always kept: items may share it.
class TCodeNumbering {
public:
    void Take(const std::string& Code);
    // Code, or the first free code numbered on from it; taken from then on.
    std::string Unique(const std::string& Code);

private:
    void Register(const std::string& Code);

    std::unordered_set<std::string, TCodeHash, TCodeEqual> FTaken;
    // For each stem (upper-cased), the numbers N whose code "Stem-N" is
    // taken, each leading to a number from which to look for a free one
    // (followed, and shortened, as numbers are taken).
    std::unordered_map<std::string, std::unordered_map<uint32_t, uint32_t>> FNumbers;
};
