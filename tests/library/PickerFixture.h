#pragma once
// A window with a photo library of its own under a temporary home, for the screens that pick from
// it: the library's answers are driven by hand, the picker's "All" album is opened and an item
// tapped as a user would, and the crop editor is found above the root controller.

#include <memory>
#include <string>

#include "platform/media/PhotoLibrary.h"
#include "platform/ui/CropViewController.h"
#include "platform/ui/ImagePickerController.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

class PickerFixture : public UITestFixture {
protected:
    // The library's answers come on the main loop after its queue's work.
    void settle();
    // Opens "All" of a shown picker and taps the item with that file name; false when it is not there.
    bool tapInAll(platform::ImagePickerController& picker, const std::string& fileName);
    // The crop editor presented (in its navigation controller) somewhere above the root.
    std::shared_ptr<platform::CropViewController> cropEditor() const;
    void showRoot();

    TempHome home;
    std::shared_ptr<platform::PhotoLibrary> library = std::make_shared<platform::PhotoLibrary>(
        std::vector<platform::PhotoLibrary::Root>{{"Pictures", home.path() / "Pictures"}, {"Videos", home.path() / "Videos"}});
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
};
