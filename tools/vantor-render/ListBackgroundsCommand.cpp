// `list backgrounds`: the background registry as the background strip shows it, the user's
// pictures (of the store under VANTOR_HOME) last.
#include <cstdio>
#include <string>

#include "BackgroundCommands.h"
#include "Commands.h"
#include "engine/layers/Background.h"
#include "engine/layers/BackgroundLookup.h"

namespace {

constexpr const char* groupNames[Background::groupCount] = {"colours", "gradients", "pictures", "effects", "user"};

std::string groupText(int index) {
    const int group = backgroundGroupOfIndex(index);
    return group < 0 ? "-" : std::to_string(group) + " " + groupNames[group];
}

} // namespace

int listBackgroundsCommand() {
    const auto entries = Background::backgrounds();
    if (entries.empty()) return fail("the background registry is empty");
    std::printf("%5s  %-11s  %s\n", "index", "group", "background");
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::printf("%5zu  %-11s  %s\n", i, groupText(int(i)).c_str(), entries[i]->restoreKey().c_str());
    return exitOk;
}
