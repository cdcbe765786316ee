#pragma once
// The numbered list of what a label can print, per kind of form: the label's text starts with the
// code ("09- Client name"), so a label is bound by the first two characters of its text. The texts
// are the system's own captions in both languages, trailing blanks included.
#include "LayoutForms.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tamdesk::formlayout {

struct LayoutCode {
    int code;
    QString english;
    QString french;
    QString data;  // what the code reads: "company", "client", "transaction", "cheque", "line", ...
    QString field; // the field of that data
    bool right;    // the printed value is aligned right
};

// The list of a form kind, code 01 first.
const std::vector<LayoutCode>& layoutCodes(FormKind kind);
// The texts of the list in a language (10 or 0 English, 21062 French), for the label dialog.
QStringList codeTexts(FormKind kind, int languageId);

// The code a label's text prints: its first two characters, trimmed, read as a whole number that
// is in the list; none for any other text ("Total", "07 Total" gives 7).
std::optional<int> labelCode(FormKind kind, const QString& text);
const LayoutCode* findCode(FormKind kind, int code);

} // namespace tamdesk::formlayout
