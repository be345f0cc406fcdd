// `store add images|backgrounds|stickers FILE`: a picture into one of the stores of the user's own
// pictures through the library's own save, which makes its thumbnail as the effect screen does; a
// background or a sticker through the save that also adds its entry, which it prints.
#include <iostream>

#include "Commands.h"
#include "engine/layers/Background.h"
#include "engine/layers/StickerClass.h"
#include "engine/layers/StickerSpec.h"
#include "engine/layers/UserImageBackground.h"
#include "library/PhotoPickerDB.h"
#include "library/UserBackgroundPicture.h"
#include "library/UserPictureSave.h"
#include "library/UserStickerPicture.h"

namespace {

int addImage(const StoreOptions& options) {
    auto store = PhotoPickerDB::thePhotoDB();
    std::string problem;
    const auto picture = readUserPictureFile(options.file, store->directory().filename().string(), &problem);
    const auto file = picture ? saveUserPicture(*store, picture->image, &picture->bytes, &problem) : std::nullopt;
    if (!file) return fail(problem);
    std::cout << (store->directory() / *file).string() << "\n";
    return exitOk;
}

// Its restore key is how --background draws it.
int addBackground(const StoreOptions& options) {
    std::string problem;
    const auto background = addUserBackgroundPictureFile(options.file, &problem);
    const auto* user = dynamic_cast<const UserImageBackground*>(background.get());
    if (!user) return fail(problem);
    std::cout << (PhotoPickerDB::theBackgroundPhotoDB()->directory() / user->file()).string() << "\n"
              << "background " << user->restoreKey() << "\n";
    return exitOk;
}

// A sticker picture goes in through the sticker kinds' own save, which also makes its kind; its
// restore key is how --sticker places it.
int addSticker(const StoreOptions& options) {
    std::string problem;
    const auto kind = addUserStickerPictureFile(options.file, &problem);
    if (!kind) return fail(problem);
    const auto name = StickerSpec::parse(kind->restoreKey()).argument.value_or("");
    std::cout << (PhotoPickerDB::theStickerPhotoDB()->directory() / name).string() << "\n"
              << "sticker " << kind->restoreKey() << "\n";
    return exitOk;
}

} // namespace

int storeCommand(const StoreOptions& options) {
    switch (options.kind) {
    case StoreKind::Backgrounds: return addBackground(options);
    case StoreKind::Stickers: return addSticker(options);
    case StoreKind::Images: break;
    }
    return addImage(options);
}
