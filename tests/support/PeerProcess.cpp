#include "PeerProcess.h"

namespace tamdesk::test {

PeerProcess::PeerProcess(const QString& program, const QStringList& arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
}

PeerProcess::~PeerProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

std::string PeerProcess::readLine(int timeoutMs)
{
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

} // namespace tamdesk::test
