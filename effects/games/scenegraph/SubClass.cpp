/*
 * Returns one lazily made sprite, which a static pointer owns until the process exits.
 */
#include "effects/games/scenegraph/SubClass.h"

#include <mutex>

SubClass& SubClass::sharedSubClass()
{
    static std::mutex lock;
    static std::shared_ptr<SubClass> shared;
    std::lock_guard guard(lock);
    if (!shared)
        shared = std::make_shared<SubClass>();
    return *shared;
}
