/*
 * Holds a folder and the sorted names of its sub-folders, and keeps the two in step by sending
 * each move through moveTo, which normalises the path and reads the listing again. descend accepts
 * only names from the last listing.
 */
#include "platform/foundation/FolderBrowser.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

FolderBrowser::FolderBrowser(fs::path folder) { moveTo(std::move(folder)); }

void FolderBrowser::moveTo(fs::path folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error);
    folder_ = (error ? folder : absolute).lexically_normal();
    // "/a/b/" stays with its trailing slash after normalising and has no file name; its
    // parent_path is "/a/b". Left as it was, goUp would only drop the slash and stay in the same
    // folder.
    if (folder_.has_filename() == false && folder_ != folder_.root_path()) folder_ = folder_.parent_path();
    read();
}

void FolderBrowser::read() {
    subfolders_.clear();
    std::error_code error;
    // A folder that cannot be read gives an empty or partial list, not an exception. The limit
    // applies before sorting, in the order the directory yields its entries.
    for (fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end && subfolders_.size() < maxListed; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code statusError;
        // symlink_status does not follow links, so a link to a folder is not taken for one.
        const fs::file_status status = it->symlink_status(statusError);
        if (!statusError && fs::is_directory(status)) subfolders_.push_back(name);
    }
    std::sort(subfolders_.begin(), subfolders_.end());
}

bool FolderBrowser::descend(const std::string& name) {
    if (std::find(subfolders_.begin(), subfolders_.end(), name) == subfolders_.end()) return false;
    moveTo(folder_ / name);
    return true;
}

bool FolderBrowser::goUp() {
    if (folder_ == folder_.root_path()) return false;
    moveTo(folder_.parent_path());
    return true;
}

bool FolderBrowser::isWritable() const {
    // mkstemp writes the chosen name over the X's, so the string must be writable and afterwards
    // names the file to unlink.
    std::string probe = (folder_ / ".vantor-write-check-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace platform
