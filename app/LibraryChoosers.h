#pragma once

#include <memory>

#include "library/choosers/ChooserHost.h"
#include "library/choosers/ImagePicker.h"

class ZizivEzereViewController;

// The main screen as the library's choosers see it: the source chooser's delegate and host (photo
// or video mode), and the maker of the effect screen's picture pickers. Installed by the main view
// controller when its view loads; it holds the controller weakly.
class LibraryChoosers : public ImagePickerDelegate, public ChooserHost {
public:
    static std::shared_ptr<LibraryChoosers> install(const std::shared_ptr<ZizivEzereViewController>& controller);

    explicit LibraryChoosers(std::weak_ptr<ZizivEzereViewController> controller) : controller_(std::move(controller)) {}

    void doneWithImagePicker(ImagePicker& picker) override;
    void setVideoMode(bool videoMode) override;

private:
    std::weak_ptr<ZizivEzereViewController> controller_;
};
