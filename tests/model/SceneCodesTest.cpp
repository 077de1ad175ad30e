#include <gtest/gtest.h>

#include "SceneCodes.h"

// Codes given out one after the other to items pasted into a scene that
// holds some already: each answer is taken for the requests after it.
TEST(SceneCodes, NumberingGivesCodesNoOtherItemHolds)
{
    TCodeNumbering numbering;
    for (const char* code : {"Maison-1", "ARBRE", "arbre-2", "Puits-9", "x-1234567890", "Ch\xEAne"})
        numbering.Take(code);
    const std::pair<const char*, const char*> requests[] = {
        {"Maison-1", "Maison-2"},   {"maison-1", "maison-3"},   {"Maison-7", "Maison-7"},
        {"Maison-7", "Maison-8"},   {"MAISON-1", "MAISON-4"},   {"ARBRE", "ARBRE-3"},
        {"Arbre", "Arbre-4"},       {"", ""},                   {"", ""},
        {"Puits", "Puits"},         {"Puits-9", "Puits-10"},    {"Puits-9", "Puits-11"},
        // Ten digits are no number; only a to z are told apart from their capitals.
        {"x-1234567890", "x-1234567890-2"}, {"CH\xCANE", "CH\xCANE"}, {"ch\xEAne", "ch\xEAne-2"},
    };
    for (const auto& [code, expected] : requests)
        EXPECT_EQ(numbering.Unique(code), expected) << code;
}
