/*
 * Runs the check-layers script on a small source tree made for each test and compares its exit
 * status and messages. The fixture writes a tree whose includes all point to the same or a lower
 * layer; one test expects it to pass, the other plants one upward include at a time and expects
 * the script to name it. The fixture's files have to be in place before the script runs, and each
 * planted file has to be gone before the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// A small source tree in which every layer uses itself and those below it, as the real one must:
// written from the root, beside the including file, with spaces after the hash, and with a
// quoted header that is not ours. The programs around the system may include any layer.
class LayerCheckTest : public TempHomeTest {
protected:
    // The files are only scanned for include lines, never compiled, so headers such as
    // effects/color/Sepia.h can be named without being written.
    void SetUp() override {
        write("platform/gl/GLLock.h", "#pragma once\n#include <mutex>\n");
        write("platform/gl/GLContext.cpp", "#include \"platform/gl/GLLock.h\"\n#include \"imgui.h\"\n");
        write("engine/render/Texture.h", "#pragma once\n#include \"platform/gl/GLLock.h\"\n");
        write("engine/render/Texture.cpp", "#include \"Texture.h\"\n");
        write("capture/sources/Source.h", "#pragma once\n#  include \"engine/render/Texture.h\"\n");
        write("library/PhotoStore.cpp", "#include \"capture/sources/Source.h\"\n#include \"platform/gl/GLLock.h\"\n");
        write("effects/color/Sepia.cpp", "#include \"library/PhotoStore.h\"\n#include \"engine/render/Texture.h\"\n");
        write("library/PhotoStore.h", "#pragma once\n");
        write("app/AppDelegate.cpp", "#include \"effects/color/Sepia.h\"\n#include \"capture/sources/Source.h\"\n");
        write("tools/render/main.cpp", "#include \"app/AppDelegate.h\"\n");
        write("tests/app/AppTest.cpp", "#include \"app/AppDelegate.h\"\n");
    }

    // An output stream does not create folders, so the parents are made first. The temporary
    // stream closes at the end of its statement, which puts the text on disk before the script
    // reads it.
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root() / path).parent_path());
        std::ofstream(root() / path) << text;
    }
    fs::path root() const { return homePath() / "tree"; }
    ToolRun check() {
        // The script is found beside the resources folder of the source tree, so the test runs the
        // real one and not a copy.
        const fs::path script = fs::path(VANTOR_SOURCE_RESOURCES).parent_path() / "scripts" / "check-layers";
        return runCommand("python3 '" + script.string() + "' '" + root().string() + "'", ToolErrors::Captured);
    }
};

} // namespace

TEST_F(LayerCheckTest, PassesATreeThatKeepsToTheOrder) {
    const ToolRun run = check();
    EXPECT_EQ(run.status, 0) << run.output;
    // The whole output is compared, so an extra warning fails as well.
    EXPECT_EQ(run.output, "check-layers: every include keeps to the order\n");
}

TEST_F(LayerCheckTest, FailsOnAPlantedUpwardIncludeNamingItsFileAndLine) {
    struct Case {
        const char* file;
        const char* text;  // the upward include comes on line 3, after two that keep to the order
        const char* named;
    };
    // Each layer is the offender once. Two cases vary the form: one has spaces around the hash,
    // the other climbs out of its folder by a relative path.
    const Case cases[] = {
        {"engine/effect/Effect.cpp", "#include \"app/ZizivEzereView.h\"", "engine/effect/Effect.cpp:3:"},
        {"capture/writers/Writer.h", "#include \"library/Settings.h\"", "capture/writers/Writer.h:3:"},
        {"library/Album.cpp", "  #  include \"effects/color/Sepia.h\"", "library/Album.cpp:3:"},
        {"platform/ui/View.cpp", "#include \"../../engine/render/Texture.h\"", "platform/ui/View.cpp:3:"},
        {"effects/color/Tint.cpp", "#include \"app/scenes/Scene.h\"", "effects/color/Tint.cpp:3:"},
        {"app/Screen.cpp", "#include \"tests/support/TempHome.h\"", "app/Screen.cpp:3:"},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.file);
        write(planted.file, std::string("#include \"platform/gl/GLLock.h\"\n#include \"imgui.h\"\n") + planted.text + "\n");
        const ToolRun run = check();
        // An expectation and not an assertion, so that a failed case still reaches the removal
        // below.
        EXPECT_EQ(run.status, 1) << run.output;
        // Searching backwards from position 0 can match only at the start, so the first thing
        // printed must be the file and line.
        EXPECT_EQ(run.output.rfind(planted.named, 0), 0u) << run.output;
        EXPECT_NE(run.output.find("check-layers: 1 include runs up"), std::string::npos) << run.output;
        // Without the removal the next run would find two upward includes, and the expected count
        // of 1 would be wrong.
        fs::remove(root() / planted.file);
    }
}
