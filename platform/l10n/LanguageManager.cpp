/*
 * Implements the process-wide language manager. One heap instance holds the shipped languages, the
 * current id and a copy of the current language's formats. A switch copies the formats, moves Qt's
 * catalogue, re-captions the registered forms and then signals. Forms leave the registry when they
 * are destroyed.
 */
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <algorithm>
#include <stdexcept>

namespace tamdesk::l10n {

LanguageManager::LanguageManager() : languages_{canadianEnglish(), canadianFrench()}
{
    // Matches current_'s default, so the English formats are in force before any switch.
    formats_ = languages_.front().formats;
}

LanguageManager& LanguageManager::instance()
{
    static LanguageManager* manager = new LanguageManager; // lives as long as the process
    return *manager;
}

const Language& LanguageManager::language(int id) const
{
    // Shares the lookup with the non-const overload; the entry is handed back as const.
    return const_cast<LanguageManager*>(this)->language(id);
}

Language& LanguageManager::language(int id)
{
    for (Language& l : languages_)
        if (l.id == id)
            return l;
    throw std::invalid_argument("Unknown language id " + std::to_string(id));
}

void LanguageManager::setCurrent(int id)
{
    // Looked up first: an unknown id throws here, before current_, the catalogue or any form has
    // changed.
    formats_ = language(id).formats;
    current_ = id;
    qtCatalogue_.follow(id);
    // A form may close (and unregister) while another is re-captioned: walk a copy.
    const auto forms = forms_;
    for (const Registered& r : forms)
        r.recaption();
    emit languageChanged(id);
}

void LanguageManager::registerForm(QObject* form, std::function<void()> recaption)
{
    // Removing first keeps one entry per form when it registers twice, and it drops the earlier
    // destroyed connection.
    unregisterForm(form);
    forms_.push_back({form, recaption});
    connect(form, &QObject::destroyed, this, [this, form] { unregisterForm(form); });
    recaption();
}

void LanguageManager::unregisterForm(QObject* form)
{
    std::erase_if(forms_, [form](const Registered& r) { return r.form == form; });
    // Removes every connection from the form to this manager, including the destroyed handler made
    // in registerForm.
    disconnect(form, nullptr, this, nullptr);
}

QString Text::in(int languageId) const { return QString::fromUtf8(languageId == English ? en : fr); }

QString Text::operator()() const { return in(currentLanguage()); }

QString text(const char* en, const char* fr) { return Text{en, fr}(); }

QString withDetails(const QString& sentence, const QString& details)
{
    const QString said = details.trimmed();
    if (said.isEmpty())
        return sentence;
    // Details that are empty or only whitespace give the sentence alone. Otherwise a blank line,
    // the translated heading and the trimmed details follow the sentence.
    return sentence + "\n\n" + text("Details:", "Détails :") + "\n" + said;
}

} // namespace tamdesk::l10n
