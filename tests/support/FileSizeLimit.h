#pragma once
// A full disk, as a writer meets it: while the object lives, no file of this process can grow past
// `bytes` (writes beyond fail with EFBIG, the signal that would end the process is ignored). Files
// already larger are left as they are; renames and removals still work.
#include <sys/resource.h>

#include <csignal>
#include <sys/types.h>

namespace tamdesk::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

} // namespace tamdesk::test
