#pragma once

#include <filesystem>
#include <string>

// A home (VANTOR_HOME) of the benchmark's own for as long as it lives, so that a run never writes
// into the user's album or stores: made under the temporary folder, named after `name` and the
// process, and removed at the end. The album and the picture stores, which remember their folders,
// are forgotten on the way in and on the way out.
class BenchHome {
public:
    explicit BenchHome(const std::string& name);
    ~BenchHome();
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    // Removes the album's folders, so that the next picture is written as into a fresh album.
    void empty() const;

private:
    std::filesystem::path path_;
};
