#pragma once
// TAccountFileForm: the maintenance template as the client and supplier files use it. Both show
// an address and contact block, a "Date created" that takes today's date when entered empty, a
// comments memo and an e-mail button that writes to the record's address; with the international
// setting on, the English captions of the province and the postal code become "State" and
// "Zip code".
#include "kit/MaintenanceForm.h"

class QAbstractButton;
class QBoxLayout;
class QFormLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tamdesk::kit {
class TDBMemo;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::arap {

class TAccountFileForm : public kit::TMaintenanceForm {
public:
    // What differs between the client's and the supplier's block.
    struct Party {
        const char* fieldPrefix; // "Cli_", "Sup_"
        l10n::Text addressGroup;
        l10n::Text telephone;
        l10n::Text email;
    };
    TAccountFileForm(kit::ModuleInstance& module, kit::TMaintenanceData& data, const Frame& frame, const Party& party);

protected:
    // The page control under `layout`: a click on a tab takes the focus there, so that the field
    // left is checked and the focus does not jump to the first field of the page shown.
    QTabWidget* addPages(QBoxLayout* layout);
    // The address group, then telephone, fax, e-mail (with its button) and contact, under `fields`.
    void addContactFields(QFormLayout* fields);
    // The "Date created" edit: entering it while the date is empty sets today.
    kit::TTamborelDBEdit* addCreatedDate(QFormLayout* fields, l10n::Text label);
    // The group "Comments" with its memo.
    void addCommentsGroup(QBoxLayout* layout);
    // A data edit of the party's field `suffix` ("name", "tel", ...), named `name`.
    kit::TTamborelDBEdit* addPartyField(QFormLayout* fields, const char* name, const char* suffix, l10n::Text label);

    kit::TTamborelDBEdit* postalCodeEdit() const { return Edit_postal; }

    // The international captions, then the template's activation.
    void activateModule() override;
    // A changed caption of a label or box for the international setting, in both languages.
    void recaption(QWidget* widget, l10n::Text text);

private:
    std::string field(const char* suffix) const;

    Party party_;
    QLabel* provinceLabel_ = nullptr;
    QLabel* postalLabel_ = nullptr;
    kit::TTamborelDBEdit* Edit_postal = nullptr;
    kit::TTamborelDBEdit* Edit_email = nullptr;
    kit::TDBMemo* Memo_comments = nullptr;
};

} // namespace tamdesk::arap
