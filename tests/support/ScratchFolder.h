#pragma once

#include <filesystem>
#include <string>

// A folder of its own under the system's temporary folder for as long as it lives, removed with
// everything in it at the end. Its name is made unique by the system, so that test processes
// running at the same time (the suite in two worktrees, a shuffled run beside the ordered one)
// never share one.
class ScratchFolder {
public:
    // `prefix` starts the folder's name, to tell whose it is.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
