#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One picture the user chose in the photo library: its file's bytes (none when the library had
// none to give) and its type ("public.png", "com.compuserve.gif", "public.jpeg", ...).
struct PickedPicture {
    std::optional<std::vector<std::uint8_t>> data;
    std::string typeIdentifier;
};

// The photo library's picker of several pictures, as the effect scene uses it to add the user's
// own backgrounds and stickers. Until the library's picker is installed a stand-in presents
// nothing and finishes with no pictures.
class PictureSourcePicker {
public:
    using Finished = std::function<void(const std::vector<PickedPicture>& pictures)>;
    using Factory = std::function<std::shared_ptr<PictureSourcePicker>()>;
    virtual ~PictureSourcePicker() = default;

    // The factory set last, else the stand-in.
    static std::shared_ptr<PictureSourcePicker> make();
    // nullptr puts the stand-in back.
    static void setFactory(Factory factory);

    // Presents the picker full screen; `presented` runs once the presentation has completed and
    // `finished` once the user is done (main thread). False when it cannot be presented: then
    // neither runs.
    virtual bool present(std::function<void()> presented, Finished finished) = 0;
    virtual void dismiss() = 0;
};
