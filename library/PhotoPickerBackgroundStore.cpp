/*
 * Passes the backgrounds' requests for file names, textures and deletion on to the shared
 * background PhotoPickerDB, and registers itself as the current UserBackgroundStore while static
 * objects are initialised, so no start-up code has to call it.
 */
#include "library/PhotoPickerBackgroundStore.h"

#include "library/PhotoPickerDB.h"

namespace {

// The bool only gives the lambda an initialisation to run in. The adapter holds no state, and
// PhotoPickerDB is not touched until a first request comes.
const bool installed = [] {
    UserBackgroundStore::setCurrent(std::make_shared<PhotoPickerBackgroundStore>());
    return true;
}();

} // namespace

std::vector<std::string> PhotoPickerBackgroundStore::files() { return PhotoPickerDB::theBackgroundPhotoDB()->files(); }

std::shared_ptr<ThumbnailTexture> PhotoPickerBackgroundStore::textureForFile(const std::string& name) {
    return PhotoPickerDB::theBackgroundPhotoDB()->textureForFile(name);
}

void PhotoPickerBackgroundStore::deleteFile(const std::string& name) {
    PhotoPickerDB::theBackgroundPhotoDB()->deleteFile(name);
}
