/*
 * Spawns a program through posix_spawn with three pipes on its standard input, output and error. A
 * test can then write its input, wait for one output line, signal the child or wait for its exit.
 * The parent keeps the write end of stdin and the read ends of stdout and stderr. closeFd sets
 * each closed descriptor to -1, and the methods use that -1 to tell which pipes are still open.
 * waitForLine keeps partial output in pending_, while wait stores stderr in error_ and discards
 * any remaining stdout.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tamdesk::companydb::test {

namespace {

// Closing twice does nothing, since the field is then -1. This lets writeInput, wait and the
// destructor each close input_ in turn.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment)
{
    int in[2], out[2], err[2];
    // With O_CLOEXEC, no pipe end reaches the child except the three dup2'd onto 0, 1 and 2,
    // because dup2 clears the flag on the copy. The child therefore holds no stray write end of
    // its own stdout, and the parent's reads see end of file once it exits.
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    // The child inherits the whole parent environment with the extra entries appended after it.
    // env owns the strings, so the pointers in envp stay valid through posix_spawn.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    // argv[0] is the program path, followed by args. Both arrays end in the null pointer that exec
    // requires.
    std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent then closes the child's ends of the pipes. Without that, reads on stdout and
    // stderr would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errorPipe_ = err[0];
    // posix_spawn reports failure through its return value, not through errno.
    if (rc != 0)
        throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess()
{
    // After wait() pid_ is -1, so a child that has already been reaped is neither signalled nor
    // waited for again.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    closeFd(input_);
    closeFd(output_);
    closeFd(errorPipe_);
}

void ChildProcess::writeInput(const std::string& text)
{
    std::size_t done = 0;
    // Writes can be partial, so the loop resumes at done. A failed or zero-length write stops it,
    // and stdin is closed either way so the child sees end of input.
    while (done < text.size()) {
        const ssize_t n = ::write(input_, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    closeFd(input_);
}

bool ChildProcess::waitForLine(const std::string& line, int timeoutMs)
{
    char buffer[4096];
    for (;;) {
        std::size_t end;
        // Whole buffered lines are consumed first, each removed together with its newline. A
        // non-matching line is therefore gone for later calls, while an unfinished line stays in
        // pending_ until its newline arrives. Example: with pending_ "a\nhal" and line "half", "a"
        // is dropped and "hal" waits for "f\n".
        while ((end = pending_.find('\n')) != std::string::npos) {
            const std::string got = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (got == line)
                return true;
        }
        pollfd ready{output_, POLLIN, 0};
        // poll gives 0 on a timeout and -1 on an error, and both give false. The timeout restarts
        // with each read, so output that keeps trickling in keeps the call waiting.
        if (::poll(&ready, 1, timeoutMs) <= 0)
            return false;
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        // A read of 0 means the child closed its stdout.
        if (n <= 0)
            return false;
        pending_.append(buffer, std::size_t(n));
    }
}

void ChildProcess::kill(int signal)
{
    ::kill(pid_, signal);
}

int ChildProcess::wait()
{
    // Closing stdin first lets a child that reads until end of input finish.
    closeFd(input_);
    // Both pipes are drained together, so that a child filling one never blocks.
    char buffer[4096];
    // The loop ends once both pipes reach end of file; a poll error other than EINTR ends it
    // early.
    while (output_ >= 0 || errorPipe_ >= 0) {
        pollfd fds[2] = {{output_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also lead to a read, which then returns 0 or -1 and closes that
            // pipe.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0)
                closeFd(i == 0 ? output_ : errorPipe_);
            else if (i == 1)
                error_.append(buffer, std::size_t(n));
        }
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // Exit code for a normal exit, otherwise 128 plus the signal, e.g. 128 + 9 = 137 for SIGKILL
    // on Linux.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
        std::string* errorText, const std::vector<std::string>& environment)
{
    ChildProcess child(program, args, environment);
    child.writeInput(input);
    const int status = child.wait();
    // The error text is copied only when the caller passed somewhere to put it.
    if (errorText)
        *errorText = child.errorText();
    return status;
}

} // namespace tamdesk::companydb::test
