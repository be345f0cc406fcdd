#pragma once

#include <memory>
#include <string>

class Background;

// A background named the way a user names one on a command line: a restore key of the registry
// (every spec string of the table, "UserImageBackground(<file>)") finds that entry; any other
// spec string of a kind of background makes a new one (a kind in no row, another argument).
struct BackgroundLookup {
    std::shared_ptr<Background> background;
    // Why there is none, for the user: an unknown class, a class that is no background, or a
    // user picture the store does not hold.
    std::string problem;

    static BackgroundLookup find(const std::string& specOrRestoreKey);
};

// The menu group (0 colours, 1 gradients, 2 pictures, 3 effects, 4 the user's) of a registry
// index; -1 outside the registry.
int backgroundGroupOfIndex(int index);
