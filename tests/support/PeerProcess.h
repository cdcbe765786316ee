#pragma once
// A helper program that a test starts as another workstation and talks to a line at a time: the
// peer says when it is ready (or what it holds), the test tells it to go and reads what it did.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace tamdesk::test {

class PeerProcess {
public:
    // Starts `program` with `environment` (the test's own unless given); what it writes to its
    // standard error goes to the test's.
    PeerProcess(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment(QProcessEnvironment::InheritFromParent));
    // A peer still running is killed.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Whether it started within `timeoutMs`.
    bool started(int timeoutMs) { return process_.waitForStarted(timeoutMs); }
    // Its next whole line, trimmed; empty when none comes within `timeoutMs` (a line can arrive in
    // pieces, so one wait for output is not enough; a loaded machine starts a peer slowly).
    std::string readLine(int timeoutMs = 60000);
    // Whether its next line is "ready".
    bool ready(int timeoutMs = 60000) { return readLine(timeoutMs) == "ready"; }
    // Writes `line` and a line end to its standard input.
    void write(const char* line);
    // Closes its standard input, the peer's cue to let go of what it holds and end, and waits for
    // the end: true when it ended within `timeoutMs`.
    bool letGo(int timeoutMs);
    // Waits for it to end: true when it ended by itself with exit code 0 within `timeoutMs`.
    bool succeeded(int timeoutMs);
    // Waits for it to end: true when a signal ended it within `timeoutMs`.
    bool crashed(int timeoutMs);
    // Kills it with no chance to let go of anything, as a workstation that loses its power, and
    // waits for the end.
    void kill();
    // The exit code of a peer that has ended.
    int exitCode() const { return process_.exitCode(); }
    // What it wrote to its standard output that no one has read yet.
    QByteArray unread() { return process_.readAllStandardOutput(); }

private:
    QProcess process_;
};

} // namespace tamdesk::test
