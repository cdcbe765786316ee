#pragma once
// What the register of invoices, orders or quotes prints: one type of document, from the current
// documents or from the history, detailed or summary, with or without the ship-to address, in
// number or in client order, over a range of clients and one of numbers.
#include "kit/core/CodeRange.h"
#include "l10n/Text.h"

#include <QString>

#include <string>

namespace tamdesk::inv {

struct RegisterSelection {
    std::string type = "1"; // "1" invoices, "2" orders, "3" quotes
    bool current = true;    // false: the history
    bool detailed = true;
    bool shipTo = false;
    bool clientOrder = false;
    QString fromClient;
    QString toClient;
    QString fromNumber;
    QString toNumber;
};

// The documents a selection keeps: client codes as typed, blanks included; numbers with the
// blanks around them left out. Both compare as text, so "10" lies before "9".
class RegisterRanges {
public:
    explicit RegisterRanges(const RegisterSelection& selection);
    bool accepts(const QString& client, const QString& number) const;

private:
    kitcore::TextRange clients_;
    kitcore::TextRange numbers_;
};

// The texts the register prints, by their place in the selection form's table (0 the detailed
// title, 2 and 3 the open ends of a range, then the "by" caption, From and To labels per type).
QString registerText(int index);

// The captions of a range pair on the page header: "Start" and "End" when both are empty, the
// texts as typed otherwise.
std::pair<QString, QString> rangeCaptions(const QString& from, const QString& to);

// The "by" caption, From label and To label of the number range for a type of document.
struct NumberCaptions {
    QString by;
    QString from;
    QString to;
};
NumberCaptions numberCaptions(const std::string& type);

} // namespace tamdesk::inv
