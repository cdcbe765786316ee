/*
 * A dialog that reprints a saved document chosen by type and number. The radio buttons give the
 * type code by their position. The number is typed, or picked from the document list opened by the
 * button or by F2. Ok checks that the document is on file, then prints it with the place, dialogs
 * and copy count the dialog was given. Every click runs under ui::guarded.
 */
#include "Tmz42_doc_frm.h"

#include "PrintDocument.h"

#include "kit/FormParts.h"
#include "kit/core/WholeNumber.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "outside/mzbrisk/mzbrisk.h"
#include "ui/Guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace tamdesk::docprint {

Tmz42_doc_frm::Tmz42_doc_frm(const PrintPlace& place, kit::TLinkSection& link, report::PrintDialogs& dialogs,
                             int copies, QWidget* parent) :
    QDialog(parent), place_(place), link_(link), dialogs_(dialogs), copies_(copies)
{
    setObjectName("Tmz42_doc_frm");
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);

    auto* group = new QGroupBox(l10n::text("Select document type", "Type de document"));
    group->setObjectName("RadioGroup1");
    auto* choices = new QVBoxLayout(group);
    // The order matters: the button at index i stands for type i + 1, as chosenType reads it.
    const l10n::Text names[] = {{"Invoice", "Facture"}, {"Order", "Commande"}, {"Quote", "Soumission"}};
    for (std::size_t i = 0; i < types_.size(); ++i) {
        types_[i] = new QRadioButton(names[i]());
        types_[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        choices->addWidget(types_[i]);
    }
    // Invoice is chosen when the dialog opens.
    types_[0]->setChecked(true);
    layout->addWidget(group);

    auto* label = new QLabel(l10n::text("Number to print", "Numéro à imprimer"));
    label->setObjectName("Label1");
    layout->addWidget(label);
    auto* numberRow = new QHBoxLayout;
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(10);
    // The dialog watches the number field for F2.
    Edit1->installEventFilter(this);
    label->setBuddy(Edit1);
    numberRow->addWidget(Edit1);
    BitBtn1 = new QPushButton("...");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setFixedWidth(BitBtn1->fontMetrics().horizontalAdvance("...") + 24);
    BitBtn1->setToolTip(l10n::text("List of invoices/orders/quotes", "Liste des factures/commandes/soumissions"));
    // This keeps the button from taking Enter away from Ok when it has focus.
    BitBtn1->setAutoDefault(false);
    kit::keepOutOfTyping(BitBtn1);
    numberRow->addWidget(BitBtn1);
    layout->addLayout(numberRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* close = new QPushButton(l10n::text("Close", "Fermer"));
    close->setObjectName("Button2");
    close->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { BitBtn1Click(); }); });
    Edit1->setFocus();
}

int Tmz42_doc_frm::chosenType() const
{
    for (std::size_t i = 0; i < types_.size(); ++i)
        if (types_[i]->isChecked())
            return int(i) + 1;
    // Falls back to invoice if no button is checked.
    return 1;
}

bool Tmz42_doc_frm::eventFilter(QObject* watched, QEvent* event)
{
    // F2 in the number field opens the document list, and the key is consumed so the field never
    // sees it.
    if (watched == Edit1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        ui::guarded([this] { BitBtn1Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tmz42_doc_frm::BitBtn1Click()
{
    // The list is told the chosen type as its decimal text, such as "2" for orders. A list closed
    // without a choice leaves the typed number as it was.
    link_.Link_parameter = std::to_string(chosenType());
    std::string chosen;
    FahdrGetDoc(link_, &chosen);
    if (!chosen.empty())
        Edit1->setText(QString::fromStdString(chosen));
    Edit1->setFocus();
}

void Tmz42_doc_frm::Button1Click()
{
    // An empty number closes the dialog as cancelled.
    if (Edit1->text().isEmpty()) {
        reject();
        return;
    }
    // Spaces are removed before parsing, so "1 234" reads as 1234. Text that is not a whole number
    // is cleared, and nothing prints.
    const auto number = kitcore::wholeNumber(QString(Edit1->text()).remove(u' '));
    if (!number) {
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    // The key carries the parsed number's own text. The dialog closes only after a print; a
    // refused print keeps it open.
    if (Reprint_document({chosenType(), QString::number(*number)})) {
        Edit1->clear();
        accept();
    }
}

void Tmz42_doc_frm::Button2Click()
{
    Edit1->clear();
    reject();
}

// A document not on file prints nothing and says nothing.
bool Tmz42_doc_frm::Reprint_document(const DocumentKey& document)
{
    if (!documentOnFile(place_.company, document)) {
        Edit1->setFocus();
        return false;
    }
    // DocumentNotPrinted is shown here, and other errors go on to the guarded click that called
    // this.
    try {
        printDocument(place_, document, copies_, dialogs_);
    } catch (const DocumentNotPrinted& refusal) {
        // Said, and the dialog stays open on the number (a layout that cannot hold a page, say).
        ui::showMessage(refusal.message);
        Edit1->setFocus();
        return false;
    }
    return true;
}

} // namespace tamdesk::docprint
