/*
 * Tests the numbered picture store against real files in a temporary home. A store is created over
 * a folder that is empty or already filled, pictures are saved or deleted, and then both the
 * store's lists and the files on disk are checked. A picture and its thumbnail share a number, the
 * thumbnail's name having "thumb" in front. The later tests cover the texture list, the camera
 * setting, the shared stores and the effects that draw from them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/effect/StandardEffect.h"
#include "library/PhotoPickerDB.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Helpers for filling a store's folder behind the store's back. The folder for a prefix lies under
// the application support directory.
class PhotoPickerDBTest : public TempHomeTest {
protected:
    // Makes an opaque square picture of one colour; pixels are four bytes, with alpha last.
    static platform::Image picture(int side) {
        platform::Image image = platform::Image::blank(side, side);
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = 200;
            image.pixels[i + 3] = 255;
        }
        return image;
    }

    // The content is not a picture, which is enough where a test goes by file names alone.
    static void touch(const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        std::ofstream(folder / name) << "x";
    }

    static void write(const fs::path& folder, const std::string& name, const std::string& contents) {
        fs::create_directories(folder);
        std::ofstream(folder / name) << contents;
    }

    // Reads the first line only, enough for the one-line contents that write() is given here.
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::string contents;
        std::getline(in, contents);
        return contents;
    }

    static fs::path folderOf(const std::string& prefix) { return platform::Directories::applicationSupport() / prefix; }
};

TEST_F(PhotoPickerDBTest, NewStoreSavesItsFirstPictureAsNumberOne) {
    PhotoPickerDB store("Images");
    EXPECT_TRUE(fs::is_directory(store.directory()));
    EXPECT_TRUE(store.files().empty());
    EXPECT_EQ(store.count(), 0);
    // The sides 8 and 2 differ so that the decoded files show which one is the picture and which
    // the thumbnail.
    store.saveImage(picture(8), picture(2));
    EXPECT_EQ(store.files(), std::vector<std::string>{"000000001.jpg"});
    EXPECT_EQ(store.thumbs(), std::vector<std::string>{"thumb000000001.jpg"});
    auto saved = platform::ImageCodec::decodeFile(store.directory() / "000000001.jpg");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 8);
    auto thumbnail = store.thumbnailForFile("000000001.jpg");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 2);
}

TEST_F(PhotoPickerDBTest, NumberingContinuesAfterTheHighestPictureOfTheFolder) {
    const fs::path folder = folderOf("Backgrounds");
    // Number 99 belongs to a thumbnail without a picture and does not raise the highest number,
    // which stays 12.
    for (const char* name : {"000000007.png", "thumb000000007.png", "000000012.gif", "thumb000000012.gif",
                             "thumb000000099.jpg"})
        touch(folder, name);
    PhotoPickerDB store("Backgrounds");
    EXPECT_EQ(store.maxFileNumber(), 12);
    store.saveImage(picture(4), picture(2));
    EXPECT_EQ(store.files(), (std::vector<std::string>{"000000007.png", "000000012.gif", "000000013.jpg"}));

    store.deleteFile("000000013.jpg");
    // A new store reads the folder afresh. With 13 deleted the highest is 12 again, so 13 is given
    // out a second time.
    PhotoPickerDB restarted("Backgrounds");
    restarted.saveImage(picture(4), picture(2));
    EXPECT_EQ(restarted.files().back(), "000000013.jpg");
}

// A save never replaces what the folder holds (a picture or a thumbnail of any kind, found at
// creation or added since by another writer) and never wraps past the last number.
TEST_F(PhotoPickerDBTest, SavesSkipTakenNumbersAndRefuseWhenNoneIsLeft) {
    struct Case {
        std::vector<std::string> heldAtStart, addedLater;
        // The pictures two saves give, "" for a refused save.
        std::string first, second;
    };
    // The first row passes the 32-bit limit. In the second, 1 is taken by a picture and 2 by a
    // lone thumbnail of another kind, so the first save gets 3. The last two rows reach the
    // largest signed 64-bit number: one save still fits after 9223372036854775806, none after
    // 9223372036854775807.
    const Case cases[] = {
        {{"2147483647.jpg", "thumb2147483647.jpg"}, {}, "2147483648.jpg", "2147483649.jpg"},
        {{}, {"000000001.jpg", "thumb000000002.png"}, "000000003.jpg", "000000004.jpg"},
        {{"000000004.gif"}, {"000000005.png"}, "000000006.jpg", "000000007.jpg"},
        {{"9223372036854775806.png"}, {}, "9223372036854775807.jpg", ""},
        {{"9223372036854775807.png"}, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const fs::path folder = folderOf("Images");
        fs::remove_all(folder);
        // Each file holds its own name, so a save that overwrote it would show in the final check.
        for (const std::string& name : c.heldAtStart) write(folder, name, "theirs " + name);
        PhotoPickerDB store("Images");
        // Written after the store was created, so its first look at the folder cannot have seen
        // them.
        for (const std::string& name : c.addedLater) write(folder, name, "theirs " + name);
        for (const std::string& expected : {c.first, c.second}) {
            const auto before = store.files();
            EXPECT_EQ(store.saveImage(picture(4), picture(2)), !expected.empty());
            if (expected.empty()) {
                // A refused save must leave the list of pictures as it was.
                EXPECT_EQ(store.files(), before);
                continue;
            }
            // The list is sorted by number, so the newest picture is the last one.
            EXPECT_EQ(store.files().back(), expected);
            EXPECT_TRUE(fs::exists(folder / ("thumb" + expected)));
        }
        for (const auto& held : {c.heldAtStart, c.addedLater})
            for (const std::string& name : held) EXPECT_EQ(read(folder / name), "theirs " + name) << name;
        // Temporary files would have names that begin with a dot.
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary file is left";
    }
}

// Either name stands for the pair: the picture and the thumbnail of number 7 both go, and number 8
// keeps both of its files.
TEST_F(PhotoPickerDBTest, DeleteTakesEitherNameAndRemovesBothFiles) {
    for (const char* given : {"thumb000000007.png", "000000007.png"}) {
        SCOPED_TRACE(given);
        const fs::path folder = folderOf("Stickers");
        for (const char* name : {"000000007.png", "thumb000000007.png", "000000008.png", "thumb000000008.png"})
            touch(folder, name);
        PhotoPickerDB store("Stickers");
        store.deleteFile(given);
        EXPECT_EQ(store.files(), std::vector<std::string>{"000000008.png"});
        EXPECT_EQ(store.thumbs(), std::vector<std::string>{"thumb000000008.png"});
        // Empties the folder for the next round.
        store.deleteFile("000000008.png");
    }
}

TEST_F(PhotoPickerDBTest, NamesFromOutsideTheFolderAreRefused) {
    const fs::path outside = homePath() / "keep.png";
    std::ofstream(outside) << "x";
    PhotoPickerDB store("Images");
    // The second name turns into a path to the parent folder once its "thumb" is taken off, so
    // checking the given name's start is not enough.
    for (const char* name : {"../../keep.png", "thumb../keep.png", "/etc/passwd", ""}) {
        store.deleteFile(name);
        EXPECT_EQ(store.textureForFile(name), nullptr) << name;
    }
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(PhotoPickerDBTest, FilesSortByNumberAndSkipHiddenEntries) {
    const fs::path folder = folderOf("Images");
    for (const char* name : {"000000010.jpg", "000000002.jpg", "thumb000000010.jpg", "thumb000000002.jpg",
                             ".000000003.jpg.Ab12Cd", "stray.txt"})
        touch(folder, name);
    // A folder with a picture's name must not be listed as a picture.
    fs::create_directories(folder / "000000004.jpg");
    PhotoPickerDB store("Images");
    // The name without a number comes first; the others follow by number, not in the order they
    // were made.
    EXPECT_EQ(store.files(), (std::vector<std::string>{"stray.txt", "000000002.jpg", "000000010.jpg"}));
    EXPECT_EQ(store.thumbs(), (std::vector<std::string>{"thumb000000002.jpg", "thumb000000010.jpg"}));
    EXPECT_EQ(store.fileAtIndex(2), "000000010.jpg");
    EXPECT_EQ(store.fileAtIndex(-1), std::nullopt);
    EXPECT_EQ(store.fileAtIndex(3), std::nullopt);
}

TEST_F(PhotoPickerDBTest, TextureListIsRebuiltOnlyAfterAChange) {
    PhotoPickerDB store("Images");
    store.saveImage(picture(4), picture(2));
    // Taken after the save but before the first count(). The rebuild happens when the list is
    // asked for, so that count() adds one and the second adds nothing.
    const auto start = store.sequenceNumber();
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.sequenceNumber(), start + 1);
    store.saveImage(picture(4), picture(2));
    EXPECT_EQ(store.count(), 2);
    EXPECT_EQ(store.sequenceNumber(), start + 2);
    EXPECT_NE(store.textureForIndex(1), nullptr);
    EXPECT_EQ(store.textureForIndex(2), nullptr);
    EXPECT_EQ(store.textureForIndex(-1), nullptr);
    EXPECT_EQ(store.textureForFile("000000002.jpg"), store.textureForIndex(1));
    EXPECT_EQ(store.textureForFile("thumb000000002.jpg"), nullptr);
    // A delete and a save leave as many pictures as before; the number the effects read through
    // the store's interface still moves on.
    PictureStoreInterface& seen = store;
    // Two changes with no reading between them cost a single rebuild, so the number goes from
    // start + 2 to start + 3.
    store.deleteFile("000000001.jpg");
    store.saveImage(picture(4), picture(2));
    EXPECT_EQ(seen.count(), 2);
    EXPECT_EQ(seen.sequenceNumber(), start + 3);
}

TEST_F(PhotoPickerDBTest, PickedBytesAreKeptUnderTheirOwnExtensionWithAPngThumbnail) {
    PhotoPickerDB store("Stickers");
    const auto png = platform::ImageCodec::encodePng(picture(6));
    ASSERT_TRUE(png);
    // The bytes given are recognised as PNG and stored unchanged, not encoded again.
    store.saveImage(picture(6), &*png, picture(3));
    EXPECT_EQ(store.files(), std::vector<std::string>{"000000001.png"});
    auto bytes = platform::ImageCodec::readFile(store.directory() / "000000001.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, *png);
    // Bytes of no known picture format are not kept; the decoded picture is saved as a JPEG
    // instead.
    const std::vector<std::uint8_t> notAPicture{1, 2, 3, 4};
    store.saveImage(picture(6), &notAPicture, picture(3));
    EXPECT_EQ(store.files(), (std::vector<std::string>{"000000001.png", "000000002.jpg"}));
    auto thumbBytes = platform::ImageCodec::readFile(store.directory() / "thumb000000001.png");
    ASSERT_TRUE(thumbBytes);
    EXPECT_EQ(platform::ImageCodec::detectFormat(*thumbBytes), platform::ImageFormat::Png);
}

// The setting belongs to the user defaults and not to one store: set through "Images", it is read
// back through "Backgrounds".
TEST_F(PhotoPickerDBTest, AlwaysUseCameraIsStoredInTheUserDefaults) {
    PhotoPickerDB store("Images");
    EXPECT_FALSE(store.alwaysUseCamera());
    store.setAlwaysUseCamera(true);
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(PhotoPickerDB::alwaysUseCameraKey));
    EXPECT_TRUE(PhotoPickerDB("Backgrounds").alwaysUseCamera());
}

TEST_F(PhotoPickerDBTest, SharedStoresUseTheirFolders) {
    // The shared stores outlive a single test, so they are dropped before use, to be made under
    // this test's home, and again at the end, so that the next test does not meet them.
    PhotoPickerDB::resetSharedStoresForTesting();
    EXPECT_EQ(PhotoPickerDB::thePhotoDB()->directory(), folderOf("Images"));
    EXPECT_EQ(PhotoPickerDB::theBackgroundPhotoDB()->directory(), folderOf("Backgrounds"));
    EXPECT_EQ(PhotoPickerDB::theStickerPhotoDB()->directory(), folderOf("Stickers"));
    // Repeated calls answer the same store.
    EXPECT_EQ(PhotoPickerDB::thePhotoDB(), PhotoPickerDB::thePhotoDB());
    PhotoPickerDB::resetSharedStoresForTesting();
}

TEST_F(PhotoPickerDBTest, EffectsDrawTheImagesStoreBesideTheLivePicture) {
    PhotoPickerDB::resetSharedStoresForTesting();
    EXPECT_EQ(PictureStoreInterface::userPictures(), PhotoPickerDB::thePhotoDB());
    ASSERT_TRUE(PhotoPickerDB::thePhotoDB()->saveImage(picture(8), picture(2)));
    ASSERT_TRUE(PhotoPickerDB::theBackgroundPhotoDB()->saveImage(picture(8), picture(2)));
    StandardEffect effect;
    // One stored picture and the live one make two different textures. The background store also
    // holds a picture, yet three are not available, so it is not counted.
    EXPECT_TRUE(effect.hasUniqueTextures(2)) << "the stored picture and the live one";
    EXPECT_FALSE(effect.hasUniqueTextures(3)) << "backgrounds are not the user's pictures";
    PhotoPickerDB::resetSharedStoresForTesting();
}

} // namespace
