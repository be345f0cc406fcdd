#pragma once

#include "platform/ui/ImagePickerAssetsViewController.h"

// The grid of one album inside the picker's wrapper: newest first (creation date, then
// modification date, then favourite, each descending) and only items of the picker's media type.
class KZAssetsViewController : public platform::ImagePickerAssetsViewController {
public:
    void updateFetchRequest() override;
};
