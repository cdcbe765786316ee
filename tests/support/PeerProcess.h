#pragma once
// A helper program that a test starts as another workstation and talks to a line at a time: the
// peer says when it is ready (or what it holds), the test tells it to go and reads what it did.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace tamdesk::test {

class PeerProcess {
public:
    // Starts `program`; what it writes to its standard error goes to the test's.
    PeerProcess(const QString& program, const QStringList& arguments);
    // A peer still running is killed.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Its next whole line, trimmed; empty when none comes within `timeoutMs` (a line can arrive in
    // pieces, so one wait for output is not enough).
    std::string readLine(int timeoutMs = 30000);
    // Whether its next line is "ready".
    bool ready(int timeoutMs = 30000) { return readLine(timeoutMs) == "ready"; }
    // Writes `line` and a line end to its standard input.
    void write(const char* line);
    // Closes its standard input, the peer's cue to let go of what it holds and end, and waits for
    // the end: true when it ended within `timeoutMs`.
    bool letGo(int timeoutMs);
    // Waits for it to end: true when it ended by itself with exit code 0 within `timeoutMs`.
    bool succeeded(int timeoutMs);
    // What it wrote to its standard output that no one has read yet.
    QByteArray unread() { return process_.readAllStandardOutput(); }

private:
    QProcess process_;
};

} // namespace tamdesk::test
