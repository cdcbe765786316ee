#pragma once
// Bilingual text: every caption and message is written once as an English/French pair beside the
// code that shows it, and picked in the current language when shown.
#include <QString>

namespace tamdesk::l10n {

struct Text {
    const char* en; // UTF-8
    const char* fr; // UTF-8

    QString in(int languageId) const;
    QString operator()() const; // in the current language
};

// The pair's text in the current language.
QString text(const char* en, const char* fr);

// A message of one sentence for the user, then, under "Details" in the current language, what a
// library or a server said, for whoever looks after it (the sentence alone when there is none).
QString withDetails(const QString& sentence, const QString& details);

} // namespace tamdesk::l10n
