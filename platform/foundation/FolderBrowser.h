#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Walks the folder tree for a folder chooser: the present folder, its sub-folders by name (hidden
// ones and links left out, so the walk stays in real folders), going down into one and up to the
// parent, and whether a file can be written there.
class FolderBrowser {
public:
    // At most this many sub-folders are listed (a huge folder must not stall the chooser).
    static constexpr std::size_t maxListed = 2000;

    explicit FolderBrowser(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    // Sorted by name; read when the folder changes.
    const std::vector<std::string>& subfolders() const { return subfolders_; }
    // False (and the folder unchanged) when there is no such sub-folder.
    bool descend(const std::string& name);
    // False at the root.
    bool goUp();
    void moveTo(std::filesystem::path folder);
    // Tries it: a temporary file is made and removed, so read-only file systems and folders that
    // refuse this user are found out (file modes alone do not tell, for root).
    bool isWritable() const;

private:
    void read();

    std::filesystem::path folder_;
    std::vector<std::string> subfolders_;
};

} // namespace platform
