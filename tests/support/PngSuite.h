#pragma once
// The PNG files of tests/pictures/make_png_suite.py, a writer that shares
// nothing with the project's PNG code: every colour type, bit depth,
// interlacing and transparency case, and damaged files, each NAME.png with
// NAME.expect saying what a reader must make of it. Made once a test program,
// in a scratch folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TestFiles.h"

inline const std::filesystem::path& PngSuiteDir()
{
    static const std::unique_ptr<TScratchDir> dir = [] {
        auto d = std::make_unique<TScratchDir>();
        const std::string command =
            std::string("'") + RPG_PYTHON + "' '" + RPG_PNG_SUITE_SCRIPT + "' '" + d->Path().string() + "'";
        if (std::system(command.c_str()) != 0)
            ADD_FAILURE() << "cannot make the PNG suite: " << command;
        return d;
    }();
    return dir->Path();
}
