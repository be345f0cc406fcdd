/*
 * Checks copying an album file into the user's picture or movie library, with real folders in a
 * temporary home. Each test writes a source file, calls the copy with an error code for it to
 * fill, and then looks at the returned path, the copied bytes or what the library folders hold.
 * The failure cases share one home and build on each other.
 */
#include "capture/writers/PictureLibraryCopy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Directories.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

class PictureLibraryCopy : public TempHomeTest {
protected:
    fs::path albumFile(const char* name, const std::string& content) {
        fs::create_directories(homePath() / "album");
        const fs::path file = homePath() / "album" / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    static std::string contentOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The empty braces make the end-of-stream iterator, so the whole file is read byte for
        // byte, whitespace included.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The error code keeps a missing or blocked folder from throwing; it just adds no names. Names
    // beginning with a dot are listed too, so a leftover temporary copy would show.
    std::vector<std::string> libraryEntries() const {
        std::vector<std::string> names;
        for (const char* folder : {"Pictures", "Videos"}) {
            std::error_code error;
            for (fs::directory_iterator it(homePath() / folder / "Vantor", error), end; !error && it != end;
                 it.increment(error))
                names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PictureLibraryCopy, CopiesUnderAFreeNameAndNeverOverAnotherFile) {
    const fs::path library = platform::Directories::photoLibrary();
    std::ofstream(library / "000000003.jpg") << "the user's own";
    const std::string picture(3 << 20, 'p'); // larger than one pass of the copy
    std::error_code error;
    auto copy = copyIntoPhotoLibrary(albumFile("000000003.jpg", picture), error);
    ASSERT_TRUE(copy) << error.message();
    EXPECT_FALSE(error);
    // The number for a taken name goes before the extension, so the copy keeps its file type.
    EXPECT_EQ(copy->filename(), "000000003-2.jpg");
    EXPECT_EQ(contentOf(*copy), picture);
    EXPECT_EQ(contentOf(library / "000000003.jpg"), "the user's own");
}

TEST_F(PictureLibraryCopy, MoviesGoBesideTheUsersVideos) {
    std::error_code error;
    auto copy = copyIntoPhotoLibrary(albumFile("000000005.mov", "moov"), error);
    ASSERT_TRUE(copy) << error.message();
    EXPECT_EQ(*copy, homePath() / "Videos" / "Vantor" / "000000005.mov");
}

// What the user is told comes from here: each failure keeps the system's own reason, and no part
// of a copy is left in the library.
TEST_F(PictureLibraryCopy, AFailedCopySaysWhyAndLeavesNothing) {
    const fs::path movie = albumFile("000000004.mov", std::string(1 << 16, 'm'));
    const fs::path library = platform::Directories::movieLibrary();
    // The order matters: the second case clears away the file the first one put in place of the
    // folder, and the last removes the source the others need.
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::errc expected;
    } cases[] = {
        {"a file in the library's place",
         [&] { blockFolder(homePath(), "Videos"); },
         std::errc::not_a_directory},
        // The copy is made under a temporary name first; a link there to /dev/full is a full disk.
        {"a full disk",
         [&] {
             fs::remove(homePath() / "Videos");
             fs::create_directories(library);
             // This has to match the copy's own temporary name exactly, such as
             // ".000000004.mov.1234.part" for process 1234; otherwise the copy would miss the link
             // and succeed.
             fs::create_symlink("/dev/full", library / (".000000004.mov." + std::to_string(::getpid()) + ".part"));
         },
         std::errc::no_space_on_device},
        {"a missing album file", [&] { fs::remove(movie); }, std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        std::error_code error;
        EXPECT_FALSE(copyIntoPhotoLibrary(movie, error));
        EXPECT_EQ(error, c.expected) << error.message();
        EXPECT_TRUE(libraryEntries().empty());
    }
    // Clearing up has to remove the link, not the device behind it.
    EXPECT_TRUE(fs::exists("/dev/full"));
}

} // namespace
