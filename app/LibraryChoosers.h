#pragma once

#include <memory>

#include "library/choosers/ImagePicker.h"

class ZizivEzereViewController;

// The main screen as the library's choosers see it besides its calls (MainScreenCalls): the source
// chooser's delegate, and the maker of the effect screen's picture pickers. Installed by the main
// view controller when its view loads.
class LibraryChoosers : public ImagePickerDelegate {
public:
    static std::shared_ptr<LibraryChoosers> install(const std::shared_ptr<ZizivEzereViewController>& controller);

    void doneWithImagePicker(ImagePicker& picker) override;
};
