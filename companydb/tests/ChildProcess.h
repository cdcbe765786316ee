#pragma once
// Runs a program as a child process without a shell, feeding its standard input and reading its
// standard output and error.
#include <string>
#include <sys/types.h>
#include <vector>

namespace tamdesk::companydb::test {

class ChildProcess {
public:
    // Starts `program` with `args` (argv[1]...) and extra environment entries "NAME=value".
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess(); // kills the child if it still runs

    void writeInput(const std::string& text); // then closes standard input
    // Reads standard output until a line equal to `line` (true), or the end of the output or a
    // pause of `timeoutMs` in it (false).
    bool waitForLine(const std::string& line, int timeoutMs = 60'000);
    void kill(int signal);
    int wait();                   // exit status, or 128 + signal
    std::string errorText() const { return error_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errorPipe_ = -1;
    std::string error_;
    std::string pending_;
};

// Runs a program to its end with `input` on its standard input; returns the exit status.
int run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
        std::string* errorText = nullptr, const std::vector<std::string>& environment = {});

} // namespace tamdesk::companydb::test
