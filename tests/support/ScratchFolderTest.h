#pragma once
// A fixture that runs each test in a scratch folder of its own.

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Every test runs in a fresh folder of its own, made the current directory, so that relative
// names resolve there.
class ScratchFolderTest : public ::testing::Test {
protected:
    std::vector<std::string> Entries() const { return ::Entries(folder_); }

    ScratchFolder scratch_{"lettrino-test"};
    const std::filesystem::path folder_ = scratch_.Path();
};

