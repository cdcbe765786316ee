#pragma once
// What the client file checks against the other tables: while the user types (a salesrep, a
// territory, a terms code left) and before a client is written, in the order the user is told.
// No widgets: the form shows the message of the id returned and puts the focus on the control.
#include "kit/core/ClientTerms.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tamdesk::arap {

// The client file's messages, in the order of its message list.
enum class ClientMessage {
    SalesrepMissing = 0,
    TermMissing = 1,
    TerritoryMissing = 2,
    PostalCodeMissing = 3,
    OutstandingTransactions = 4,
};

// Where a refusal puts the focus.
enum class ClientControl { Code, Salesrep, Territory, Terms, PostalCode };

// What the checks read of the salesreps, the territories and the terms.
class ClientReferences {
public:
    virtual ~ClientReferences() = default;
    virtual bool salesrepExists(const std::string& code) = 0;
    virtual bool territoryExists(const std::string& code) = 0;
    // The number of due days of terms `code`; nothing when there are no such terms.
    virtual std::optional<int> termDays(int code) = 0;
};

// Leaving the salesrep edit: the typed code must be a salesrep.
std::optional<ClientMessage> salesrepExitRefusal(ClientReferences& references, const std::string& typed);
// Leaving the territory edit: a territory that is typed must exist; an empty one passes.
std::optional<ClientMessage> territoryExitRefusal(ClientReferences& references, const std::string& typed);

// The terms a new client starts with, among every terms in code order: terms 0 where they exist,
// else the first, so that its terms edit holds a code it takes when the user passes through it;
// nothing where there are no terms (the client then keeps 0, which the save refuses).
std::optional<kitcore::ClientTerms> newClientTerms(const std::vector<kitcore::ClientTerms>& all);

// Leaving the terms edit: the text read as a whole number (0 when it is not one) must be terms;
// their due days then become the client's.
struct TermsExit {
    std::optional<ClientMessage> refusal;
    int dueDays = 0;
};
TermsExit termsExit(ClientReferences& references, const QString& typed);

// The fields of a client about to be written that the checks read.
struct ClientToPost {
    std::string code;
    std::string salesrep;
    std::string territory;
    int terms = 0;
    std::string postalCode;
};

struct ClientRefusal {
    std::optional<ClientMessage> message; // none: refused without a word
    ClientControl focus;
};

// Before a client is written: the salesrep (an empty one too), the territory when not empty, the
// terms, the postal code unless the international setting is on, then the code. A client that
// passes takes the due days of its terms, whatever was typed there.
struct PostCheck {
    std::optional<ClientRefusal> refusal;
    int dueDays = 0;
};
PostCheck postCheck(ClientReferences& references, const ClientToPost& client, bool international);

} // namespace tamdesk::arap
