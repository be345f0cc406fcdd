// Preloaded into a program (LD_PRELOAD), this puts simulated webcams into its /dev: the program's
// open, access, poll and directory listing, and its libv4l2 calls, reach FakeWebcams for their
// nodes and the system for everything else. VANTOR_FAKE_WEBCAMS lists the webcams in the order
// they are plugged in ("yuyv", "mjpeg", separated by commas); their frames come at their rate.
//
// Built as its own library, never into a program: it replaces functions of the C library.
#include "tests/support/FakeWebcams.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

// Exports C functions that shadow the system's: each asks whether its path, descriptor or address
// belongs to a simulated webcam, and otherwise forwards to the next definition of the same name.
// Preload holds the webcams and a map from the program's descriptors to the simulated ones.
// Opening a node adds an entry, poll and the v4l2 calls translate through it, and v4l2_close
// removes it. Directory listings of /dev get the simulated names appended after the real entries.
#define VISIBLE extern "C" __attribute__((visibility("default")))

namespace {

// Above the numbers real cameras get, so they come after any there are.
constexpr int kFirstNodeNumber = 200;
// Real cameras match this prefix too. A match only means that the webcams are asked first.
constexpr std::string_view kNodePrefix = "/dev/video";

// RTLD_NEXT searches the libraries after this one, so the result is the function being shadowed;
// calling it by its plain name would come back here. Callers keep the pointer in a static, so each
// looks it up once.
template <typename Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The webcams and the descriptors handed out for them: each is a real descriptor (of /dev/null),
// so it never collides with one the program opens itself.
class Preload {
public:
    // Built on the first call, which is when the environment variable is read and the webcams are
    // plugged in. The language makes this initialization safe across threads.
    static Preload& shared()
    {
        static Preload preload;
        return preload;
    }

    FakeWebcams& webcams() { return *webcams_; }

    int open(const std::string& path, int flags)
    {
        // The webcams are asked first because their ENOENT tells the exported open to try the
        // system. Only then is a real descriptor taken; if that fails, the simulated one is given
        // back.
        const int fake = webcams_->open(path, flags);
        if (fake < 0)
            return -1;
        static auto realOpen = real<int (*)(const char*, int, ...)>("open");
        const int fd = realOpen("/dev/null", O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            webcams_->close(fake);
            return -1;
        }
        std::lock_guard lock(mutex_);
        descriptors_[fd] = fake;
        return fd;
    }

    // The webcam descriptor behind a program's descriptor, or -1.
    int fakeFor(int fd) const
    {
        std::lock_guard lock(mutex_);
        auto found = descriptors_.find(fd);
        return found == descriptors_.end() ? -1 : found->second;
    }

    // Answers -2 for a descriptor that is not a webcam's, apart from the 0 and -1 of a real close,
    // so that the caller can forward it.
    int close(int fd)
    {
        int fake;
        {
            std::lock_guard lock(mutex_);
            auto found = descriptors_.find(fd);
            if (found == descriptors_.end())
                return -2;
            fake = found->second;
            // Removed before the real close: once the number is free, another thread may receive
            // it for its own file, and a leftover entry would send that file's calls to the
            // webcam.
            descriptors_.erase(found);
        }
        static auto realClose = real<int (*)(int)>("close");
        realClose(fd);
        return webcams_->close(fake);
    }

    // The names the listing of /dev adds: one a call, then none.
    const char* nextName(DIR* directory)
    {
        std::lock_guard lock(mutex_);
        // Each open directory stream has its own position. It is dropped at the end, so a later
        // listing through the same pointer starts from the first name again.
        std::size_t& next = listed_[directory];
        const auto paths = webcams_->nodePaths();
        if (next >= paths.size()) {
            listed_.erase(directory);
            return nullptr;
        }
        // Strips the folder, so "/dev/video200" becomes "video200". The string is stored because
        // the returned pointer must outlive this call; it holds until the next name for the same
        // directory.
        names_[directory] = paths[next++].substr(std::string_view("/dev/").size());
        return names_[directory].c_str();
    }

private:
    Preload() : webcams_(std::make_shared<FakeWebcams>("/dev", FakeWebcams::Nodes::Virtual, kFirstNodeNumber,
                                                      FakeWebcams::Frames::AtTheirRate))
    {
        // An unset variable gives no webcams, and unknown names are skipped. Names must match
        // exactly: in "yuyv, mjpeg" the space makes the second one unknown.
        const char* list = std::getenv("VANTOR_FAKE_WEBCAMS");
        std::stringstream names(list ? list : "");
        for (std::string name; std::getline(names, name, ',');) {
            if (name == "yuyv")
                webcams_->plugIn(FakeWebcam::yuyv());
            else if (name == "mjpeg")
                webcams_->plugIn(FakeWebcam::mjpeg());
        }
    }

    std::shared_ptr<FakeWebcams> webcams_;
    // Guards the three maps below. The webcams lock for themselves.
    mutable std::mutex mutex_;
    std::map<int, int> descriptors_;
    std::map<DIR*, std::size_t> listed_;
    std::map<DIR*, std::string> names_;
};

bool isNodePath(const char* path) { return path && std::string_view(path).starts_with(kNodePrefix); }

// Compares device and inode rather than a path, so /dev is recognized however the program opened
// it, for example through a relative path or a link.
bool listsDev(DIR* directory)
{
    struct stat listed{}, dev{};
    return ::fstat(dirfd(directory), &listed) == 0 && ::stat("/dev", &dev) == 0 && listed.st_dev == dev.st_dev &&
           listed.st_ino == dev.st_ino;
}

} // namespace

VISIBLE int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    if (isNodePath(path)) {
        auto& preload = Preload::shared();
        const int fd = preload.open(path, flags);
        // ENOENT means that no simulated node has this path, so a real /dev/video0 still opens
        // below. Other errors go back to the program.
        if (fd >= 0 || errno != ENOENT)
            return fd;
    }
    static auto realOpen = real<int (*)(const char*, int, ...)>("open");
    return realOpen(path, flags, mode);
}

VISIBLE int access(const char* path, int mode)
{
    // A refusal here is not final: the system is asked next, and its answer and errno are what the
    // program sees.
    if (isNodePath(path) && Preload::shared().webcams().access(path, mode) == 0)
        return 0;
    static auto realAccess = real<int (*)(const char*, int)>("access");
    return realAccess(path, mode);
}

VISIBLE int poll(struct pollfd* fds, nfds_t count, int timeout)
{
    static auto realPoll = real<int (*)(struct pollfd*, nfds_t, int)>("poll");
    // Only a poll of exactly one descriptor can reach the webcams. The test also keeps fds[0] from
    // being read when the set is empty.
    if (count != 1)
        return realPoll(fds, count, timeout);
    const int fake = Preload::shared().fakeFor(fds[0].fd);
    if (fake < 0)
        return realPoll(fds, count, timeout);
    short events = 0;
    const int ready = Preload::shared().webcams().poll(fake, fds[0].events, events, timeout);
    fds[0].revents = ready > 0 ? events : 0;
    return ready;
}

VISIBLE struct dirent* readdir(DIR* directory)
{
    static auto realReaddir = real<struct dirent* (*)(DIR*)>("readdir");
    // Real entries come first. Once they run out, each further call on /dev adds one simulated
    // name, and then null ends the listing.
    if (struct dirent* entry = realReaddir(directory))
        return entry;
    if (!listsDev(directory))
        return nullptr;
    // The caller gets a pointer to this entry, so it must outlive the call. It is per thread, and
    // the next added name overwrites it.
    static thread_local struct dirent added;
    const char* name = Preload::shared().nextName(directory);
    if (!name)
        return nullptr;
    added = {};
    added.d_type = DT_CHR;
    // Copies at most one byte less than the array holds; the entry was zeroed above, so the name
    // stays terminated even when cut.
    std::strncpy(added.d_name, name, sizeof added.d_name - 1);
    return &added;
}

VISIBLE int v4l2_fd_open(int fd, int flags)
{
    // A webcam's descriptor is kept as it is, without involving libv4l2, so the later v4l2 calls
    // find it in the map.
    if (Preload::shared().fakeFor(fd) >= 0)
        return fd;
    static auto realFdOpen = real<int (*)(int, int)>("v4l2_fd_open");
    return realFdOpen(fd, flags);
}

VISIBLE int v4l2_close(int fd)
{
    const int closed = Preload::shared().close(fd);
    if (closed != -2)
        return closed;
    static auto realV4L2Close = real<int (*)(int)>("v4l2_close");
    return realV4L2Close(fd);
}

VISIBLE int v4l2_ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    const int fake = Preload::shared().fakeFor(fd);
    if (fake >= 0)
        return Preload::shared().webcams().ioctl(fake, request, argument);
    static auto realV4L2Ioctl = real<int (*)(int, unsigned long, ...)>("v4l2_ioctl");
    return realV4L2Ioctl(fd, request, argument);
}

VISIBLE void* v4l2_mmap(void* start, size_t length, int protection, int flags, int fd, std::int64_t offset)
{
    // The wanted address and the flags are not passed on for a webcam: the mapping is the buffer's
    // own memory, wherever that lies.
    const int fake = Preload::shared().fakeFor(fd);
    if (fake >= 0)
        return Preload::shared().webcams().mmap(length, protection, fake, offset);
    static auto realV4L2Mmap = real<void* (*)(void*, size_t, int, int, int, std::int64_t)>("v4l2_mmap");
    return realV4L2Mmap(start, length, protection, flags, fd, offset);
}

VISIBLE int v4l2_munmap(void* start, size_t length)
{
    // There is no descriptor to decide by, so the address is tried on the webcams first. Their
    // failure means that the mapping is not theirs.
    if (Preload::shared().webcams().munmap(start, length) == 0)
        return 0;
    static auto realV4L2Munmap = real<int (*)(void*, size_t)>("v4l2_munmap");
    return realV4L2Munmap(start, length);
}
