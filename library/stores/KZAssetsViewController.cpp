#include "library/stores/KZAssetsViewController.h"

#include <algorithm>

void KZAssetsViewController::updateFetchRequest() {
    auto picker = imagePickerController();
    if (!picker) {
        setFetchResult({});
        return;
    }
    setFetchResult(platform::PhotoLibrary::fetchAssets(assetCollection(), picker->mediaType()));
    // While the grid picks one item at a time it remembers where the picked item now is.
    const bool picksOne = picker->maximumNumberOfSelection() == 1 && picker->minimumNumberOfSelection() <= 1;
    if (!picksOne || picker->selectedAssets().empty()) return;
    const auto& first = picker->selectedAssets().front();
    const auto& items = fetchResult();
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const auto& item) { return item->localIdentifier == first->localIdentifier; });
    if (at != items.end()) setLastSelectedItemIndex(int(at - items.begin()));
}
