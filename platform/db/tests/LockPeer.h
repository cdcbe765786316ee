#pragma once
// LockPeer: the lock helper program running as a second process (one lock owner of its own),
// driven line by line over pipes.
#include <string>

#include <sys/types.h>

namespace tamdesk::db::test {

class LockPeer {
public:
    LockPeer();
    ~LockPeer();
    LockPeer(const LockPeer&) = delete;
    LockPeer& operator=(const LockPeer&) = delete;

    // Sends one command and returns the answer ("ok", "error 10241", "pid 123").
    std::string ask(const std::string& command);
    // Ends the process with SIGKILL, as a crash would, and reaps it.
    void kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    std::string pending_;
};

} // namespace tamdesk::db::test
