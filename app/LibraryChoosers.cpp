/*
 * Sets the factory for the effect screen's picture pickers and detaches image pickers that are
 * done; the factory holds the controller weakly, so that a stored factory does not keep it alive.
 */
#include "app/LibraryChoosers.h"

#include "app/LibraryPictureSourcePicker.h"
#include "app/ZizivEzereViewController.h"

std::shared_ptr<LibraryChoosers> LibraryChoosers::install(const std::shared_ptr<ZizivEzereViewController>& controller) {
    auto choosers = std::make_shared<LibraryChoosers>();
    std::weak_ptr<platform::ViewController> presenter = controller;
    PictureSourcePicker::setFactory([presenter] { return std::make_shared<LibraryPictureSourcePicker>(presenter); });
    return choosers;
}

void LibraryChoosers::doneWithImagePicker(ImagePicker& picker) {
    picker.setDelegate({});
    picker.setViewController({});
}
