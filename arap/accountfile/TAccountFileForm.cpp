/*
 * Builds the parts that a client or supplier file form shares on the maintenance template. Every
 * data edit is bound, on the template's data source, to the party's prefix joined to a field
 * suffix. The address group, telephone, fax, e-mail row and contact edits go under a form layout
 * the caller gives. The province and postal code labels are kept so that activation can recaption
 * them before the template's own activation runs. The created date gets a focus filter on the
 * template's table, and the comments memo is bound through the same prefix.
 */
#include "TAccountFileForm.h"

#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/TDBMemo.h"
#include "kit/TTamborelDBEdit.h"

#include "db/Dataset.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Clock.h"
#include "ui/Guard.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace tamdesk::arap {

TAccountFileForm::TAccountFileForm(kit::ModuleInstance& module, kit::TMaintenanceData& data, const Frame& frame,
                                   const Party& party)
    : TMaintenanceForm(module, data, frame), party_(party)
{
}

// Prefix plus suffix: with "Cli_" and "postal_code" the field is "Cli_postal_code".
std::string TAccountFileForm::field(const char* suffix) const
{
    return std::string(party_.fieldPrefix) + suffix;
}

QTabWidget* TAccountFileForm::addPages(QBoxLayout* layout)
{
    QTabWidget* pages = kit::addPageControl(layout);
    pages->tabBar()->setFocusPolicy(Qt::StrongFocus);
    return pages;
}

kit::TTamborelDBEdit* TAccountFileForm::addPartyField(QFormLayout* fields, const char* name, const char* suffix,
                                                      l10n::Text label)
{
    const std::string fieldName = field(suffix);
    // The edit is bound by the prefixed field name to the template's data source; its label is the
    // one the form layout holds for it.
    kit::TTamborelDBEdit* edit = kit::addFieldEdit(fields, name, &data().source, fieldName.c_str());
    caption(fields->labelForField(edit), label);
    return edit;
}

void TAccountFileForm::addContactFields(QFormLayout* fields)
{
    auto* address = new QGroupBox;
    address->setObjectName("GroupBox_address");
    caption(address, party_.addressGroup);
    auto* lines = new QFormLayout(address);
    addPartyField(lines, "Edit_adr1", "adr1", {"Address line 1", "Adresse ligne 1"});
    addPartyField(lines, "Edit_adr2", "adr2", {"Address line 2", "Adresse ligne 2"});
    addPartyField(lines, "Edit_city", "city", {"City", "Ville"});
    addPartyField(lines, "Edit_prov", "prov", {"Province/State", "Province/État"});
    // Kept for activateModule, which recaptions them when the international setting is on.
    provinceLabel_ = kit::labelOf(address, "Edit_prov");
    addPartyField(lines, "Edit_country", "country", {"Country", "Pays"});
    Edit_postal = addPartyField(lines, "Edit_postal", "postal_code", {"Postal/Zip code", "Code postal"});
    postalLabel_ = kit::labelOf(address, "Edit_postal");
    fields->addRow(address);

    addPartyField(fields, "Edit_tel", "tel", party_.telephone);
    addPartyField(fields, "Edit_fax", "fax", {"Fax number", "Numéro de fax"});
    Edit_email = addPartyField(fields, "Edit_email", "email", party_.email);
    // The e-mail button beside its address.
    auto* mail = new QPushButton;
    mail->setObjectName("Email_btn");
    caption(mail, {"E-mail", "Courriel"});
    // The e-mail edit leaves its row's field cell for a horizontal layout with the button. That
    // layout goes back into the same row, so the label stays beside it. The position is read
    // before the edit is removed.
    int row = 0;
    QFormLayout::ItemRole role;
    fields->getWidgetPosition(Edit_email, &row, &role);
    fields->removeWidget(Edit_email);
    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(Edit_email);
    mailRow->addWidget(mail);
    fields->setLayout(row, QFormLayout::FieldRole, mailRow);
    // The address is read from the current record's field each time the function runs, not once
    // when the form is built.
    setEmailButton(mail, [this] { return QString::fromStdString(data().table.field(field("email")).asText()); });

    addPartyField(fields, "Edit_contact", "contact", {"Contact name", "Nom du contact"});
    addPartyField(fields, "Edit_contact_tel", "contact_tel", {"Telephone", "Téléphone"});
}

namespace {
// Entering the date created while it is empty puts today's date in it.
class TodayWhenEmpty : public QObject {
public:
    // Owned by the edit as its QObject parent, so it is deleted along with the edit.
    TodayWhenEmpty(kit::TTamborelDBEdit* edit, db::Dataset& table, std::string field)
        : QObject(edit), table_(table), field_(std::move(field))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            ui::guarded([this] {
                const auto state = table_.state();
                db::Field& date = table_.field(field_);
                // Only a record in insert or edit with no date yet is given today; a browsed
                // record, or a date already set, is left as is.
                if ((state == db::DatasetState::Insert || state == db::DatasetState::Edit) && date.isNull())
                    date.setAsDate(db::Date::fromQDate(ui::Clock::today()));
            });
        // The focus event goes on to the edit as usual.
        return false;
    }

private:
    db::Dataset& table_;
    std::string field_;
};
} // namespace

kit::TTamborelDBEdit* TAccountFileForm::addCreatedDate(QFormLayout* fields, l10n::Text label)
{
    kit::TTamborelDBEdit* edit = addPartyField(fields, "Edit_date_created", "date_created", label);
    // Watches the same table field that the edit shows, by the prefixed name.
    edit->installEventFilter(new TodayWhenEmpty(edit, data().table, field("date_created")));
    return edit;
}

void TAccountFileForm::addCommentsGroup(QBoxLayout* layout)
{
    auto* group = new QGroupBox;
    group->setObjectName("GroupBox_comments");
    caption(group, {"Comments", "Commentaires"});
    auto* inside = new QVBoxLayout(group);
    Memo_comments = new kit::TDBMemo;
    Memo_comments->setObjectName("Memo_comments");
    Memo_comments->setDataSource(&data().source);
    // Bound like the edits, to the prefixed "comments" field.
    Memo_comments->setDataField(QString::fromStdString(field("comments")));
    inside->addWidget(Memo_comments);
    layout->addWidget(group);
}

void TAccountFileForm::recaption(QWidget* widget, l10n::Text text)
{
    caption(widget, text);
    // Captions are applied again at once, so the changed text shows.
    applyCaptions();
}

void TAccountFileForm::activateModule()
{
    // The captions change before the template's activation, and only with the international flag
    // set.
    if (settings::flag(settings::keys::Intl)) {
        recaption(provinceLabel_, {"State", "Province/État"});
        recaption(postalLabel_, {"Zip code", "Code postal"});
    }
    TMaintenanceForm::activateModule();
}

} // namespace tamdesk::arap
