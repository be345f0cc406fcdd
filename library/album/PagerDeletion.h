#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Deleting the pager's current item from its list of album names. The confirmation may come after
// the page changed; it then deletes nothing. A file that could not be removed keeps its name in
// the list (it would come back with the next look at the album) and the caller says so.
struct PagerDeletion {
    enum class Outcome {
        Stale,    // the current page changed since the sheet opened
        Failed,   // the file could not be removed; nothing changed
        Deleted,  // gone; pages remain
        Emptied,  // gone, and it was the last item
    };
    Outcome outcome = Outcome::Stale;
    // The page to return to after the deletion (kept within the new count).
    double currentPage = 0;
    // Set when the deleted page was the last one: the scroll position moves to the new last page.
    std::optional<int> scrollToPage;

    // Removes the album file of `names[fileIndex]` through `remove` (which answers whether it is gone).
    static PagerDeletion run(std::vector<std::string>& names, int fileIndexToDelete, int fileIndex,
                             double currentPage, const std::function<bool(const std::string&)>& remove);
};
