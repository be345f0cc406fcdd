#pragma once

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <optional>
#include <string>

// A fresh VANTOR_HOME under /tmp for as long as it lives: the folder is made, the variable set and
// the services that remember paths (user defaults, crash reporter, usage log, rating prompt) are
// reset; at the end they are reset again, the previous variable is put back and the folder removed.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

    static void resetServices();

private:
    ScratchFolder folder_{"vantor-test"};
    std::optional<std::string> previous_;
};

// Puts a small file where the folder `name` of the home would be, so that nothing can be written
// under it: a folder that refuses writes for any user, root included ("Not a directory").
void blockFolder(const std::filesystem::path& home, const std::string& name);

// Base fixture for tests that touch application folders or settings.
class TempHomeTest : public ::testing::Test {
protected:
    const std::filesystem::path& homePath() const { return home_.path(); }

private:
    TempHome home_;
};
