/*
 * Starts the helper program at DB_LOCK_HELPER_PATH with its standard input and output on two
 * pipes, writes one command line per ask and reads back one answer line. pending_ keeps bytes read
 * past a newline for the next ask. The destructor closes the pipes so the helper sees end of input
 * and exits, then reaps it. kill ends the helper at once and sets pid_ to -1 so the destructor
 * does not wait again.
 */
#include "LockPeer.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tamdesk::db::test {

namespace {

constexpr int answerTimeoutMs = 20'000;

} // namespace

LockPeer::LockPeer()
{
    int input[2];
    int output[2];
    // O_CLOEXEC keeps other children from inheriting these ends; the dup2 copies the helper gets
    // are created without the flag.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // posix_spawn takes non-const argv strings, so the path is copied into a writable array.
    char program[] = DB_LOCK_HELPER_PATH;
    char* argv[] = {program, nullptr};
    const int error = posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    toPeer_ = input[1];
    fromPeer_ = output[0];
    if (error != 0)
        throw std::runtime_error("cannot start the lock helper");
}

LockPeer::~LockPeer()
{
    ::close(toPeer_); // end of input: the helper leaves and its locks go
    ::close(fromPeer_);
    // After kill, pid_ is -1 and the already reaped process is not waited for.
    if (pid_ > 0)
        waitpid(pid_, nullptr, 0);
}

std::string LockPeer::ask(const std::string& command)
{
    const std::string line = command + "\n";
    if (::write(toPeer_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the lock helper does not read: " + command);
    for (;;) {
        // An answer may already be buffered from an earlier read.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return answer;
        }
        pollfd readable{fromPeer_, POLLIN, 0};
        // Times out after 20 s and throws rather than hanging the test.
        if (poll(&readable, 1, answerTimeoutMs) <= 0)
            throw std::runtime_error("no answer from the lock helper to: " + command);
        char buffer[256];
        const ssize_t n = ::read(fromPeer_, buffer, sizeof buffer);
        // A read of 0 means the helper closed its output.
        if (n <= 0)
            throw std::runtime_error("the lock helper ended before answering: " + command);
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

void LockPeer::kill()
{
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace tamdesk::db::test
