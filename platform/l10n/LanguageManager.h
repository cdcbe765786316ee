#pragma once
// The language manager of the process: the language list, the current language and the formats
// in force, and the registered forms, which are re-captioned whenever the language changes.
#include "l10n/Language.h"
#include "l10n/QtCatalogue.h"

#include <QObject>
#include <functional>
#include <vector>

namespace tamdesk::l10n {

class LanguageManager : public QObject {
    Q_OBJECT
public:
    static LanguageManager& instance();

    const std::vector<Language>& languages() const { return languages_; }
    // The entry of a language id; std::invalid_argument for an id not in the list.
    const Language& language(int id) const;
    Language& language(int id);
    const Language& currentLanguage() const { return language(current_); }

    int current() const { return current_; }
    bool isEnglish() const { return current_ == English; }
    // Makes a listed language current: its formats and names come into force, Qt's own dialogs
    // follow it, every registered form is re-captioned, then languageChanged is emitted. An id not
    // in the list is refused.
    void setCurrent(int id);

    // The formats in force (dates, amounts); the regional settings change them in place.
    FormatSettings& formats() { return formats_; }
    const FormatSettings& formats() const { return formats_; }

    // Registers a form: `recaption` runs now and after every switch, until the form is destroyed.
    void registerForm(QObject* form, std::function<void()> recaption);
    void unregisterForm(QObject* form);

signals:
    void languageChanged(int id);

private:
    LanguageManager();
    struct Registered {
        QObject* form;
        std::function<void()> recaption;
    };
    std::vector<Language> languages_;
    int current_ = English;
    FormatSettings formats_;
    QtCatalogue qtCatalogue_;
    std::vector<Registered> forms_;
};

// Shorthands for the process's language manager.
inline int currentLanguage() { return LanguageManager::instance().current(); }
inline const FormatSettings& formatsInForce() { return LanguageManager::instance().formats(); }

} // namespace tamdesk::l10n
