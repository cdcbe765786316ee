/*
 * Keeps, for each thread, the user's action that is under way and turns an action into the
 * sentence shown when the server connection is lost. A ServerActionScope sets the thread's action
 * only when no action is set yet, and only that outermost scope clears it, so steps nested inside
 * an action never replace it. currentServerAction reads that value, with Save when no scope is
 * open, and connectionLostSentence gives the wording for an action.
 */
#include "db/ServerAction.h"

#include "l10n/Text.h"

#include <optional>

namespace tamdesk::db {

namespace {

// Per thread, so one thread's scopes never colour another thread's message; empty while no scope
// is open on this thread.
thread_local std::optional<ServerAction> current;

// Each text is given in English and French; Save, and any value the switch does not name, falls
// through to the save sentence after it.
l10n::Text sentenceOf(ServerAction action)
{
    switch (action) {
    case ServerAction::Save: break;
    case ServerAction::AddLine:
        return {"The connection to the data server was lost: the line was not added. The lines typed before are "
                "kept: add the line again once the server is back.",
                "La connexion au serveur de données a été perdue : la ligne n'a pas été ajoutée. Les lignes saisies "
                "avant sont conservées : ajoutez la ligne de nouveau quand le serveur sera revenu."};
    case ServerAction::StoreCell:
        return {"The connection to the data server was lost: what you typed in this cell is not stored yet. It "
                "stays in the cell: leave the cell again once the server is back.",
                "La connexion au serveur de données a été perdue : ce que vous avez saisi dans cette cellule n'est "
                "pas encore enregistré. Il reste dans la cellule : quittez-la de nouveau quand le serveur sera "
                "revenu."};
    case ServerAction::Edit:
        return {"The connection to the data server was lost: the record was not opened for a change. Try again "
                "once the server is back.",
                "La connexion au serveur de données a été perdue : la fiche n'a pas été ouverte pour être modifiée. "
                "Réessayez quand le serveur sera revenu."};
    case ServerAction::Delete:
        return {"The connection to the data server was lost: nothing was deleted. Try again once the server is "
                "back.",
                "La connexion au serveur de données a été perdue : rien n'a été supprimé. Réessayez quand le "
                "serveur sera revenu."};
    case ServerAction::Read:
        return {"The connection to the data server was lost: the records could not be read. The window shows "
                "them as they were; try again once the server is back.",
                "La connexion au serveur de données a été perdue : les fiches n'ont pas pu être lues. La fenêtre "
                "les montre telles qu'elles étaient; réessayez quand le serveur sera revenu."};
    case ServerAction::Lookup:
        return {"The connection to the data server was lost: the list cannot be shown. Try again once the server "
                "is back.",
                "La connexion au serveur de données a été perdue : la liste ne peut pas être affichée. Réessayez "
                "quand le serveur sera revenu."};
    case ServerAction::Preview:
        return {"The connection to the data server was lost: the report was not made. Try again once the server "
                "is back.",
                "La connexion au serveur de données a été perdue : le rapport n'a pas été produit. Réessayez quand "
                "le serveur sera revenu."};
    case ServerAction::Print:
        return {"The connection to the data server was lost: the printing run stopped before its end. Run it "
                "again once the server is back.",
                "La connexion au serveur de données a été perdue : l'impression s'est arrêtée avant la fin. "
                "Relancez-la quand le serveur sera revenu."};
    }
    return {"The connection to the data server was lost. What you typed is kept: save again once the server is "
            "back.",
            "La connexion au serveur de données a été perdue. Ce que vous avez saisi est conservé : enregistrez de "
            "nouveau quand le serveur sera revenu."};
}

} // namespace

std::string connectionLostSentence(ServerAction action)
{
    // Calling the Text picks the sentence for the current language, which is then turned into a
    // std::string.
    return sentenceOf(action)().toStdString();
}

ServerAction currentServerAction()
{
    // No open scope means the connection was lost during a save, as the header states.
    return current.value_or(ServerAction::Save);
}

// Only the first scope on a thread records its action; a scope opened inside it sees `current`
// already set and leaves it alone.
ServerActionScope::ServerActionScope(ServerAction action) : outermost_(!current)
{
    if (outermost_)
        current = action;
}

// An inner scope ending must not clear the outer action, so only the scope that set the value
// resets it.
ServerActionScope::~ServerActionScope()
{
    if (outermost_)
        current.reset();
}

} // namespace tamdesk::db
