/*
 * Creates a temporary folder with the process id in its name, so that concurrent runs stay apart,
 * points VANTOR_HOME at it, and clears the variable and deletes the folder on destruction.
 */
#include "bench/support/BenchHome.h"

#include <unistd.h>

#include <cstdlib>

#include "capture/writers/PhotoAlbum.h"
#include "library/PhotoPickerDB.h"

namespace {

void forgetFolders() {
    PhotoAlbum::resetForTesting();
    PhotoPickerDB::resetSharedStoresForTesting();
}

} // namespace

BenchHome::BenchHome(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("vantor-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    ::setenv("VANTOR_HOME", path_.c_str(), 1);
    forgetFolders();
}

BenchHome::~BenchHome() {
    forgetFolders();
    ::unsetenv("VANTOR_HOME");
    // With an error_code a failed removal is ignored; an exception leaving the destructor would
    // end the program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void BenchHome::empty() const {
    std::error_code error;
    for (const char* folder : {"Documents", "Pictures"}) std::filesystem::remove_all(path_ / folder, error);
}
