// Holds a session of the data root given as its argument until it is killed, as a running launcher
// does; prints "session N" once the session is held.
#include "app/SessionReservation.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    try {
        tamdesk::db::Owner owner;
        tamdesk::db::Database root(owner, argv[1]);
        root.open();
        tamdesk::launcher::SessionReservation session(root);
        std::printf("session %d\n", session.sessionId());
        std::fflush(stdout);
        for (;;)
            ::pause();
    } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
}
