#pragma once

namespace tamdesk::db {

// Whether making a lost connection again may wait for the server (up to the connect timeout), or
// only begins it and goes on at the next call, so that the caller's window never waits.
enum class ConnectWait { Wait, NoWait };

} // namespace tamdesk::db
