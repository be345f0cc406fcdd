// `album share`: album items through the share menu's activities.
#include "AlbumRoutes.h"
#include "Commands.h"

int albumShareCommand(const AlbumOptions& options, const std::optional<EffectName>&) {
    std::string problem;
    for (const std::string& name : options.names)
        if (!albumFile(name, problem)) return fail(problem);
    return fail("album share: the share menu's activities are not in this build");
}
