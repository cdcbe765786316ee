#pragma once
// The test's database out of every workstation's reach, as a stopped server is: its sessions are
// ended (the probe's too) and new ones refused until `end` (or the end of the scope) lets them in
// again, as a server that starts again does. The rest of the test server, which other tests share,
// runs on.
#include "ServerDatabase.h"
#include "ServerProbe.h"

namespace tamdesk::companydb::test {

// Ends every session of the test's database but the probe's, as an administrator ending a
// workstation's connections (pg_terminate_backend) or a restart does; each is gone when this returns.
inline void endWorkstationSessions()
{
    serverColumn("SELECT pg_terminate_backend(pid, 10000)::text FROM pg_stat_activity WHERE datname = "
                 "current_database() AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
}

class ServerOutage {
public:
    // From the server's own database: a database cannot close itself to new sessions.
    ServerOutage() : database_(serverColumn("SELECT current_database()").front())
    {
        serverColumnOn(home(), "ALTER DATABASE \"" + database_ + "\" ALLOW_CONNECTIONS false");
        serverColumnOn(home(), "SELECT pg_terminate_backend(pid, 10000)::text FROM pg_stat_activity WHERE datname = "
                               "$1 AND backend_type = 'client backend'",
                       {database_});
    }
    ~ServerOutage() { end(); }
    ServerOutage(const ServerOutage&) = delete;
    ServerOutage& operator=(const ServerOutage&) = delete;

    void end()
    {
        if (ended_)
            return;
        ended_ = true;
        serverColumnOn(home(), "ALTER DATABASE \"" + database_ + "\" ALLOW_CONNECTIONS true");
    }

private:
    static std::string home() { return withDatabase(testServer(), "postgres"); }

    std::string database_;
    bool ended_ = false;
};

} // namespace tamdesk::companydb::test
