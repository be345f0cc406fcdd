#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/effect/PictureStoreInterface.h"

namespace platform {
struct FileNumbering;
struct Image;
}
class ThumbnailTexture;

// A store of the user's own pictures: one folder of numbered picture files ("%09d" and an
// extension), each with a thumbnail ("thumb" + the picture's name), and a list of texture pairs
// built from the folder when first asked for and dropped by every save and delete.
//
// A save never replaces a file: it takes the next number that no picture or thumbnail of any
// kind holds yet (skipping what another writer put there), and refuses when no number is left.
//
// Saves and deletes come from screens and picker callbacks; effects ask for the count and the
// textures on the render queue. The store's recursive lock guards the numbering and the list.
// Names that reach the folder from outside (restored state) are refused when they hold "/" or "..".
//
// The store "Images" is the user's pictures that effects draw (PictureStoreInterface::userPictures),
// "Backgrounds" the background registry's user pictures (PictureStoreInterface::backgroundPictures).
class PhotoPickerDB : public PictureStoreInterface {
public:
    static constexpr const char* alwaysUseCameraKey = "alwaysUseCamera";

    // The process-wide stores "Images", "Backgrounds" and "Stickers" in Application Support.
    static std::shared_ptr<PhotoPickerDB> thePhotoDB();
    static std::shared_ptr<PhotoPickerDB> theBackgroundPhotoDB();
    static std::shared_ptr<PhotoPickerDB> theStickerPhotoDB();
    // For tests: the next use of each shared store makes it again (in the current VANTOR_HOME).
    static void resetSharedStoresForTesting();

    explicit PhotoPickerDB(std::string dirPrefix);

    // The folder, made when missing.
    std::filesystem::path directory() const;
    const std::string& dirPrefix() const { return dirPrefix_; }

    // Every picture name (not beginning with "thumb", not hidden), by its number, ascending.
    std::vector<std::string> files() const override;
    // Every thumbnail name, by the number after "thumb".
    std::vector<std::string> thumbs() const;
    std::optional<std::string> fileAtIndex(std::int32_t index) const;
    static bool isMovieForFile(const std::string& name);
    std::filesystem::path thumbnailPathForFile(const std::string& pathOrName) const;
    std::filesystem::path thumbnailPathForURL(const std::filesystem::path& url) const;
    // The thumbnail's picture, else the file's own; none when neither decodes.
    std::optional<platform::Image> thumbnailForFile(const std::string& name) const;
    std::optional<platform::Image> lastImageThumbnail() const;

    std::int32_t count() override;
    // None outside 0 .. count - 1.
    std::shared_ptr<ThumbnailTexture> textureForIndex(std::int32_t index) override;
    std::shared_ptr<ThumbnailTexture> textureForFile(const std::string& name) override;
    // Raised by each rebuild of the texture list, which the first count or texture asked for
    // after a save or delete makes.
    std::int32_t sequenceNumber() override;
    bool alwaysUseCamera() const override;
    void setAlwaysUseCamera(bool always);
    std::int64_t maxFileNumber() const;

    // Each save answers whether the picture is now in the store (its thumbnail may still be
    // missing, which the store tolerates); a failure goes to the debug log.
    bool saveImage(const platform::Image& image, const platform::Image& thumb);
    // JPEG at quality 1.0 for "jpg", PNG otherwise.
    bool saveImage(const platform::Image& image, const platform::Image& thumb, const std::string& extension);
    // With data: the bytes unchanged under their own kind's extension ("gif", "png" or "jpg") and a
    // PNG thumbnail; without data, or with bytes of another kind, the image as "jpg".
    bool saveImage(const platform::Image& image, const std::vector<std::uint8_t>* data, const platform::Image& thumb);
    // A picture's or its thumbnail's name: removes both files.
    void deleteFile(const std::string& name) override;
    // Removes every entry of the folder; false when one could not be removed.
    bool deleteAll();

    // Takes the next free number; nothing when no number is left.
    std::optional<std::filesystem::path> nextFileNameWithExtension(const std::string& extension);
    // The thumbnail of the number taken last.
    std::filesystem::path nextThumbNameWithExtension(const std::string& extension) const;
    std::optional<std::filesystem::path> nextFileName();
    std::filesystem::path nextThumbName() const;
    std::optional<std::filesystem::path> nextMovieURL();

    // The integer value of a name's leading digits (0 when it has none; the largest number when
    // they go past it).
    static std::int64_t numberOfName(const std::string& name);
    static bool isSafeName(const std::string& name);

private:
    platform::FileNumbering numbering(const std::string& extension);
    // Puts the encoded picture and thumbnail under the next free number.
    bool store(const std::vector<std::uint8_t>& picture, const std::optional<std::vector<std::uint8_t>>& thumbnail,
               const std::string& extension);
    void getInfo();
    void dropTextureList();

    const std::string dirPrefix_;
    mutable std::recursive_mutex lock_;
    std::int64_t maxFileNumber_ = 0;
    std::string maxFile_;
    bool listBuilt_ = false;
    std::vector<std::string> listNames_;
    std::vector<std::shared_ptr<ThumbnailTexture>> textureCache_;
    std::int32_t sequenceNumber_ = 0;
    bool alwaysUseCamera_ = false;
};
