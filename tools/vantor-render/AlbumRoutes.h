#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/LaunchEffect.h"

namespace CLI {
class App;
}

// What `album` is asked: the album under VANTOR_HOME as its screens show it.
struct AlbumOptions {
    std::vector<std::string> names;  // album file names
    std::string activity;            // share: open, reveal, copy:DIR or apply
    std::string effect;              // share --activity apply
    std::filesystem::path out;       // share --activity apply: the picture with the effect
    bool dryRun = false;             // share: print the commands instead of running them
};

// The tool's `album` commands: `album list`, `album play NAME` (the movie as its player shows it:
// frames shown and dropped) and `album share NAME… --activity …`, as the share menu does it.
class AlbumRoutes {
public:
    void define(CLI::App& app);
    // What the options cannot say one by one; empty when the call is good.
    std::string check(const CLI::App* command);
    // The exit status of an album command, or none when the command is another's.
    std::optional<int> dispatch(const CLI::App* command);

private:
    CLI::App* list_ = nullptr;
    CLI::App* play_ = nullptr;
    CLI::App* share_ = nullptr;
    AlbumOptions options_;
    std::optional<EffectName> effect_;
};

// The album file of an album name, or nothing with what is wrong in `problem`.
std::optional<std::filesystem::path> albumFile(const std::string& name, std::string& problem);
int albumListCommand();
int albumPlayCommand(const std::string& name);
int albumShareCommand(const AlbumOptions& options, const std::optional<EffectName>& effect);
