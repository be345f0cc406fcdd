/*
 * Removes one album file and its list entry, then reports which page the pager should show next.
 */
#include "library/album/PagerDeletion.h"

PagerDeletion PagerDeletion::run(std::vector<std::string>& names, int fileIndexToDelete, int fileIndex,
                                 double currentPage, const std::function<bool(const std::string&)>& remove) {
    PagerDeletion result;
    result.currentPage = currentPage;
    if (fileIndex != fileIndexToDelete || fileIndex < 0 || fileIndex >= int(names.size())) return result;
    if (!remove(names[std::size_t(fileIndex)])) {
        result.outcome = Outcome::Failed;
        return result;
    }
    const bool wasLast = fileIndex == int(names.size()) - 1;
    names.erase(names.begin() + fileIndex);
    const int count = int(names.size());
    if (count == 0) {
        result.outcome = Outcome::Emptied;
        result.currentPage = 0;
        return result;
    }
    result.outcome = Outcome::Deleted;
    // Deleting index 2 of 3 from page 2 leaves count 2, so the page becomes 1 and `scrollToPage`
    // 1. Deleting index 0 keeps page 0, where the next item now sits.
    if (result.currentPage >= count) result.currentPage = count - 1;
    if (wasLast) result.scrollToPage = count - 1;
    return result;
}
