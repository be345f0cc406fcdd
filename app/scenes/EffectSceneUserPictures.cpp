// Adding the user's own pictures from the photo library as backgrounds or sticker kinds.
#include "app/scenes/EffectScene.h"

#include "app/PictureSourcePicker.h"
#include "engine/effect/EffectMods.h"
#include "engine/layers/Background.h"
#include "engine/layers/StickerClass.h"
#include "library/PhotoPickerDB.h"
#include "library/UserPictureSave.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/ProgressHUD.h"

#include <algorithm>
#include <cctype>

namespace {

bool sameText(std::string a, std::string b) {
    const auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// Only a GIF (its frames) or a PNG (its alpha) is worth keeping as its own file.
bool keepsItsFile(const PickedPicture& picture) {
    return sameText(picture.typeIdentifier, "com.compuserve.gif") || sameText(picture.typeIdentifier, "public.png");
}

} // namespace

void EffectScene::addUserBackground() { addUserPictures(true); }

void EffectScene::addUserStickerClass() { addUserPictures(false); }

void EffectScene::hideProgressHUD() {
    if (progressHUD_) progressHUD_->hide();
    progressHUD_.reset();
}

// The overlay covers the wait for the picker; it goes once the picker shows, or at once when the
// picker cannot be shown.
void EffectScene::addUserPictures(bool backgrounds) {
    creatingCustomBackground_ = backgrounds;
    hideProgressHUD();
    picker_ = PictureSourcePicker::make();
    progressHUD_ = platform::ProgressHUD::showHUDAddedTo(host_, true);
    std::weak_ptr<EffectScene> weak = self_;
    const bool presented = picker_->present(
        [weak] {
            if (auto self = weak.lock()) self->hideProgressHUD();
        },
        [weak](const std::vector<PickedPicture>& pictures) {
            if (auto self = weak.lock()) self->pickerFinished(pictures);
        });
    if (presented) return;
    hideProgressHUD();
    picker_.reset();
}

// The answers are all in when this runs (the picker's own overlay covered the wait for them), so
// the picker goes as soon as the last is stored, at once when nothing was picked.
void EffectScene::pickerFinished(const std::vector<PickedPicture>& pictures) {
    hideProgressHUD();
    for (const auto& picture : pictures) addPickedPicture(picture, pictures.size() == 1);
    if (auto picker = std::move(picker_)) picker->dismiss();
    picker_.reset();
}

void EffectScene::addPickedPicture(const PickedPicture& picture, bool single) {
    const bool backgrounds = creatingCustomBackground_;
    std::optional<platform::Image> image;
    if (picture.data) image = platform::ImageCodec::decode(*picture.data);
    std::optional<std::string> file;
    if (image) {
        auto store = backgrounds ? PhotoPickerDB::theBackgroundPhotoDB() : PhotoPickerDB::theStickerPhotoDB();
        const std::vector<std::uint8_t>* kept = keepsItsFile(picture) ? &*picture.data : nullptr;
        std::string error;
        if (store) file = saveUserPicture(*store, *image, kept, &error);
        if (!file) platform::CrashReporter::shared().debugLog("EffectScene: " + error);
    }
    if (backgrounds) {
        if (file)
            if (auto background = Background::addUserDefinedBackground(*file); background && single && effectMods_)
                effectMods_->setBackground(background);
        createBackgroundMenuItems();
    } else {
        if (file) StickerClass::addUserDefinedStickerClass(*file);
        createStickerMenuItems();
    }
    // The strip shows the addition at once: its new items need their slots.
    if (const auto& strip = backgrounds ? backgroundMenu_ : stickerMenu_) layOutMenu(*strip);
}
