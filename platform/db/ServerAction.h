#pragma once
// What the user is doing when a server connection turns out lost, so that what the user is told
// is true for it: a save keeps what was typed, a line that could not be added was not added, a
// list that could not be read is not shown. The action's code says what it is for its length
// (ServerActionScope); the error of a connection lost on its way (connectionLostError) then speaks
// of it. Where no action is named, the connection was lost on the way of a save.
#include <string>

namespace tamdesk::db {

enum class ServerAction {
    Save,      // a record or an entry saved; what was typed stays on screen
    AddLine,   // a line added to an entry's lines
    StoreCell, // a cell of a line typed and left
    Edit,      // a record opened for a change
    Delete,    // a record or a line deleted
    Read,      // records read for the screen: a refresh, a row clicked, a move in a list
    Lookup,    // a list opened to pick from (F2, "...")
    Preview,   // a report made for its preview
    Print,     // a printing run
};

// The sentence that tells, in the current language, that the connection to the data server was
// lost during `action`, what became of it and what the user does next.
std::string connectionLostSentence(ServerAction action);

// The action this thread is doing: the outermost scope's, the user's own action, rather than that
// of a step inside it (a save stores its open cell first: the save is what is told).
ServerAction currentServerAction();

class ServerActionScope {
public:
    explicit ServerActionScope(ServerAction action);
    ~ServerActionScope();
    ServerActionScope(const ServerActionScope&) = delete;
    ServerActionScope& operator=(const ServerActionScope&) = delete;

private:
    bool outermost_;
};

} // namespace tamdesk::db
