/*
 * Saves the main view controller's state to one archive file and reads it back at a later start.
 * The root archive holds the app version and, under the controller's restoration identifier, a
 * nested archive that the controller fills itself. Restoring runs the same path backwards and
 * stops with false at the first check that fails, before the controller has been touched.
 */
#include "app/ZizivEzereAppDelegate.h"

#include "platform/foundation/Directories.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
constexpr const char* versionKey = "version";
constexpr const char* stateFileName = "restorableState.archive";
} // namespace

#ifndef VANTOR_VERSION
#define VANTOR_VERSION "0"
#endif

const char* ZizivEzereAppDelegate::shortVersionString() { return VANTOR_VERSION; }

bool ZizivEzereAppDelegate::shouldSaveApplicationState() const {
    return viewController_ && viewController_->shouldSaveApplicationState();
}

void ZizivEzereAppDelegate::willEncodeRestorableStateWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(shortVersionString(), versionKey);
}

bool ZizivEzereAppDelegate::shouldRestoreApplicationState(const platform::KeyedUnarchiver& coder) const {
    // Saved state never crosses an update: a missing or foreign version refuses it all.
    return coder.kindForKey(versionKey) == platform::ArchiveValueKind::String &&
           coder.decodeString(versionKey) == shortVersionString();
}

std::filesystem::path ZizivEzereAppDelegate::stateFile() {
    return platform::Directories::applicationSupport() / stateFileName;
}

bool ZizivEzereAppDelegate::saveApplicationState(const std::filesystem::path& file) const {
    if (!shouldSaveApplicationState()) return false;
    platform::KeyedArchiver root;
    willEncodeRestorableStateWithCoder(root);
    platform::KeyedArchiver controllerState;
    viewController_->encodeRestorableStateWithCoder(controllerState);
    root.encodeArchive(controllerState, viewController_->controllerRestorationIdentifier());
    return root.writeToFile(file);
}

bool ZizivEzereAppDelegate::restoreApplicationState(const std::filesystem::path& file) {
    if (!viewController_) return false;
    std::error_code error;
    // With the error_code overload a file system error counts as "no file" instead of throwing
    // during start-up.
    if (!std::filesystem::is_regular_file(file, error)) return false;
    auto root = platform::KeyedUnarchiver::fromFile(file);
    if (!root || !shouldRestoreApplicationState(*root)) return false;
    auto controllerState = root->decodeArchive(viewController_->controllerRestorationIdentifier());
    if (!controllerState) return false;
    viewController_->decodeRestorableStateWithCoder(*controllerState);
    // The hook gets the root archive, not the nested one, and runs once the controller has decoded
    // its part.
    didDecodeRestorableStateWithCoder(*root);
    return true;
}
