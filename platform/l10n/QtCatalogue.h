#pragma once
// Qt's own texts (the buttons and labels of the printer and file dialogs, the standard buttons of
// its message boxes) in the language in force: Qt's French catalogue of the system's Qt
// translations is installed in the application while French is in force and taken out for English,
// which Qt's code speaks without a catalogue.
#include <memory>

class QTranslator;

namespace tamdesk::l10n {

class QtCatalogue {
public:
    QtCatalogue();
    ~QtCatalogue();
    QtCatalogue(const QtCatalogue&) = delete;
    QtCatalogue& operator=(const QtCatalogue&) = delete;

    // Installs or removes the catalogue for the language now in force. Without an application
    // object, or without the catalogue on this machine, Qt's texts stay in English.
    void follow(int languageId);

private:
    std::unique_ptr<QTranslator> installed_;
};

} // namespace tamdesk::l10n
