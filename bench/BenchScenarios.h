#pragma once
// Scenarios that several benchmarks share.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "UnitScene.h"

// The folder of this run's files, "rpg-bench-NAME-PID" under RPG_BENCH_DIR
// or else the system's temporary folder, removed when the program ends.
inline const std::filesystem::path& BenchFolder(const std::string& Name)
{
    namespace fs = std::filesystem;
    struct TFolder {
        fs::path Path;
        explicit TFolder(const std::string& Name)
        {
            const char* given = std::getenv("RPG_BENCH_DIR");
            Path = (given ? fs::path(given) : fs::temp_directory_path()) /
                   ("rpg-bench-" + Name + "-" + std::to_string(::getpid()));
            fs::create_directories(Path);
        }
        ~TFolder()
        {
            std::error_code ec;
            fs::remove_all(Path, ec);
        }
    };
    static const TFolder folder(Name);
    return folder.Path;
}

// A scenario whose file is about 1.5 MB: 10 scenes of 200 x 200 cells with
// 500 decors objects, 100 actions and 100 sound effects each.
inline void FillBenchScenario(TObjetScenario& Scenario)
{
    std::mt19937 rng(11);
    Scenario.Title = "Banc d'essai";
    for (int s = 0; s < 10; ++s) {
        TObjetScene* scene = Scenario.AddScene("SCENE" + std::to_string(s), "Sc\xE8ne de test");
        scene->DecorsFile = "lib.dec";
        scene->SetSize(200, 200);
        for (uint16_t& c : scene->Cells)
            c = uint16_t(0xC000 | (rng() % 4) << 8 | (1 + rng() % 8));
        scene->TextureNames = {"HERBE", "SABLE", "EAU", "PAVES"};
        for (int i = 0; i < 500; ++i) {
            auto o = std::make_unique<TObjetDecors>(scene);
            o->Code = "Objet-" + std::to_string(i);
            o->Group = "Groupe " + std::to_string(i % 20);
            o->DecorsCode = "ARBRE";
            o->X = uint16_t(rng() % 1180);
            o->Y = uint16_t(rng() % 1200);
            scene->DecorsObjects.push_back(std::move(o));
        }
        for (int i = 0; i < 100; ++i) {
            TAction* a = scene->AddAction();
            a->Code = std::to_string(i).insert(0, 1, 'A');
            a->X = uint16_t(rng() % 1000);
            a->Y = uint16_t(rng() % 1000);
        }
        for (int i = 0; i < 100; ++i) {
            TBruitage* b = scene->AddBruitage();
            b->Code = std::to_string(i).insert(0, 1, 'B');
            b->FileName = "oiseaux.wav";
        }
    }
}
