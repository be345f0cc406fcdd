/*
 * Points the process-wide VANTOR_HOME at a scratch folder and resets the services around each
 * change, so that none keeps a path from the other home.
 */
#include "tests/support/TempHome.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/UsageLog.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

TempHome::TempHome() {
    // Copied, because setenv may invalidate the pointer; an unset variable stays nullopt and is
    // unset again at the end.
    if (const char* old = std::getenv("VANTOR_HOME")) previous_ = old;
    ::setenv("VANTOR_HOME", path().c_str(), 1);
    resetServices();
}

TempHome::~TempHome() {
    // Comes before the folder goes: folder_ is destroyed only after this body.
    resetServices();
    if (previous_)
        ::setenv("VANTOR_HOME", previous_->c_str(), 1);
    else
        ::unsetenv("VANTOR_HOME");
}

void TempHome::resetServices() {
    platform::UserDefaults::resetStandardForTesting();
    platform::CrashReporter::resetSharedForTesting();
    platform::UsageLog::resetSharedForTesting();
    platform::RatingPrompt::resetSharedForTesting();
}

void blockFolder(const fs::path& home, const std::string& name) {
    std::error_code error;
    // Whatever already has the name must go first, or the file could not be created over a folder.
    fs::remove_all(home / name, error);
    std::ofstream(home / name) << "in the way";
}
