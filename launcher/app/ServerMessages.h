#pragma once
// The launcher's messages about the data server, at start and whenever its connection is lost: one
// sentence in the user's language, then, headed "Details", what the server or its client library
// said, for whoever looks after the server.
#include "l10n/Text.h"

#include <QString>

#include <exception>

namespace tamdesk::launcher {

inline const l10n::Text serverUnreachableAtStart{
    "The data server cannot be reached for now, so the program will end; start it again in a moment.",
    "Le serveur de données est injoignable pour l'instant, le programme va donc se terminer; relancez-le dans un "
    "moment."};
inline const l10n::Text serverUnreachable{
    "The connection to the data server was lost and cannot be made again for now. Try again in a moment.",
    "La connexion au serveur de données a été perdue et ne peut pas être rétablie pour l'instant. Réessayez "
    "dans un moment."};
inline const l10n::Text sessionTaken{
    "The connection to the data server was lost, and another workstation took this session meanwhile. "
    "The program will end.",
    "La connexion au serveur de données a été perdue et un autre poste a pris cette session entre-temps. "
    "Le programme va se terminer."};
inline const l10n::Text companyTaken{
    "The connection to the data server was lost, and company %1 cannot be linked again: another user is "
    "creating or deleting it. No company is linked; choose one in Options > Company.",
    "La connexion au serveur de données a été perdue et la compagnie %1 ne peut pas être liée de nouveau : "
    "un autre utilisateur la crée ou la supprime. Aucune compagnie n'est liée; choisissez-en une dans "
    "Options > Compagnie."};

// What the server or its client library said about `error`: the first entry of a storage failure,
// where the engine keeps their text; empty for any other error, whose text is the engine's own.
QString serverDetails(const std::exception& error);

using l10n::withDetails;

} // namespace tamdesk::launcher
