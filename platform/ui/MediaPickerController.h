#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/MusicLibrary.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class Label;
class MediaPickerController;
class ScrollView;

// What the song list reports; both optional. The list does not close itself: the delegate does.
class MediaPickerControllerDelegate {
public:
    virtual ~MediaPickerControllerDelegate() = default;
    virtual void mediaPickerDidPickMediaItems(MediaPickerController& /*picker*/, const std::vector<MediaItem>& /*items*/) {}
    virtual void mediaPickerDidCancel(MediaPickerController& /*picker*/) {}
};

// The list of the user's music for choosing one song: a prompt, "Cancel", and a row a song (title
// and artist); one click on a row picks it. Escape cancels. The songs are read when the view loads.
class MediaPickerController : public ViewController {
public:
    static constexpr float rowHeight = 52;

    MediaPickerController();
    explicit MediaPickerController(MusicLibrary library);

    void setDelegate(std::weak_ptr<MediaPickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    const std::string& prompt() const { return prompt_; }

    // The songs listed, once the view has loaded.
    const std::vector<MediaItem>& items() const { return items_; }
    // What a click on the row of `index` or on "Cancel" does.
    void pickItem(std::size_t index);
    void cancel();

    bool keyPressed(const KeyPress& press) override;

protected:
    void loadView() override;

private:
    MusicLibrary library_;
    std::string prompt_;
    std::vector<MediaItem> items_;
    std::weak_ptr<MediaPickerControllerDelegate> delegate_;
    std::shared_ptr<ScrollView> list_;
};

} // namespace platform
