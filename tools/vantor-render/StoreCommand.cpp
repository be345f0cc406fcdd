// `store add images|backgrounds|stickers FILE`: a picture into one of the stores of the user's own
// pictures, with its thumbnail, as the effect screen saves one: a sticker or a background through its
// registry's save, which also adds its entry.
#include <iostream>

#include "Commands.h"
#include "engine/layers/Background.h"
#include "engine/layers/BackgroundSpec.h"
#include "engine/layers/StickerClass.h"
#include "engine/layers/StickerSpec.h"
#include "library/PhotoPickerDB.h"
#include "library/UserBackgroundPicture.h"
#include "library/UserPictureSave.h"
#include "library/UserStickerPicture.h"

namespace {

// A sticker or background picture goes in through its registry's own save, which also makes its
// sticker kind or background: the picture's file in the store, and the restore key by which
// --sticker or a background names it.
int sayAdded(const std::filesystem::path& file, const std::string& what, const std::string& restoreKey) {
    std::cout << file.string() << "\n" << what << " " << restoreKey << "\n";
    return exitOk;
}

int addSticker(const StoreOptions& options) {
    std::string problem;
    const auto kind = addUserStickerPictureFile(options.file, &problem);
    if (!kind) return fail(problem);
    const auto name = StickerSpec::parse(kind->restoreKey()).argument.value_or("");
    return sayAdded(PhotoPickerDB::theStickerPhotoDB()->directory() / name, "sticker", kind->restoreKey());
}

int addBackground(const StoreOptions& options) {
    std::string problem;
    const auto background = addUserBackgroundPictureFile(options.file, &problem);
    if (!background) return fail(problem);
    const auto name = BackgroundSpec::parse(background->restoreKey(), false).argument.value_or("");
    return sayAdded(PhotoPickerDB::theBackgroundPhotoDB()->directory() / name, "background", background->restoreKey());
}

} // namespace

int storeCommand(const StoreOptions& options) {
    if (options.kind == StoreKind::Stickers) return addSticker(options);
    if (options.kind == StoreKind::Backgrounds) return addBackground(options);
    auto store = PhotoPickerDB::thePhotoDB();
    std::string problem;
    const auto picture = readUserPictureFile(options.file, store->dirPrefix(), &problem);
    if (!picture) return fail(problem);
    const auto name = saveUserPicture(*store, picture->image, &picture->bytes, &problem);
    if (!name) return fail(problem);
    std::cout << (store->directory() / *name).string() << "\n";
    return exitOk;
}
