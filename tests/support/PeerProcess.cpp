/*
 * Wraps a QProcess that a test drives through its standard input and output. The constructor
 * starts it at once, the readers wait on it, and the destructor kills whatever still runs, so a
 * test that stops early leaves no peer behind.
 */
#include "PeerProcess.h"

namespace tamdesk::test {

PeerProcess::PeerProcess(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment)
{
    process_.setProcessEnvironment(environment);
    // Only standard output is kept for reading, so readLine sees just the peer's lines while its
    // errors reach the test's log.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
}

PeerProcess::~PeerProcess()
{
    kill();
}

void PeerProcess::kill()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // Waiting lets the killed process end before it is reaped; a peer already ended is left
        // alone.
        process_.waitForFinished(10000);
    }
}

std::string PeerProcess::readLine(int timeoutMs)
{
    // Lines already buffered return without waiting; each wait may bring only part of a line, and
    // each wait has the full timeout.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(timeoutMs))
            return {};
    return process_.readLine().trimmed().toStdString();
}

void PeerProcess::write(const char* line)
{
    process_.write(QByteArray(line) + '\n');
    process_.waitForBytesWritten(10000);
}

bool PeerProcess::letGo(int timeoutMs)
{
    process_.closeWriteChannel();
    return process_.waitForFinished(timeoutMs);
}

bool PeerProcess::succeeded(int timeoutMs)
{
    return process_.waitForFinished(timeoutMs) && process_.exitStatus() == QProcess::NormalExit
        && process_.exitCode() == 0;
}

bool PeerProcess::crashed(int timeoutMs)
{
    process_.waitForFinished(timeoutMs);
    // The state check keeps a peer still running after the timeout from counting as crashed.
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::CrashExit;
}

} // namespace tamdesk::test
