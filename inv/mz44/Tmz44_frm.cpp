/*
 * A form for choosing shipping labels: the document type, a number range, the line each setting
 * prints on, and the labels across and lines per label. fillSelection fills the edits from the
 * saved layout rows. lineEdits_ keys the setting edits by code, which lets typedLines, building
 * and saving find them. buildSelectedReport gathers the typed values into a ShippingLabelChoice
 * and hands it to buildShippingLabels. On close, the lines and sizes are written back under their
 * layout codes when the save box is checked.
 */
#include "Tmz44_frm.h"

#include "ShippingLabels.h"

#include "kit/core/WholeNumber.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tamdesk::inv {

namespace {

// Twelve settings fill two columns of six.
constexpr int SettingsPerColumn = 6;
// A line number takes at most two characters.
constexpr int LineLength = 2;
constexpr int LineEditWidth = 40;

QLineEdit* newLineEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(LineLength);
    edit->setFixedWidth(LineEditWidth);
    return edit;
}

} // namespace

Tmz44_frm::Tmz44_frm(kit::ModuleInstance& module) :
    TDocumentSelectionForm(module, "Tmz44_frm", {.helpContext = 504, .caption = {"Shipping labels", "Étiquettes de livraison"}})
{
    resize(760, 420);
    for (QRadioButton* type : addDocumentTypes("RadioGroup1", {"Print", "Imprimer"},
                                               {{"Invoice label", "Étiquette facture"}, {"Order label", "Étiquette commande"}}))
        connect(type, &QRadioButton::toggled, this, [this] { applyCaptions(); });
    numbers_ = addRange(outside::CodeList::Document, {"FromInvoice", {"From invoice", "De facture"}, "FromInvoiceButton"},
                        {"ToInvoice", {"To invoice", "À facture"}, "ToInvoiceButton"}, RangeCheck::None);
    caption(findChild<QLabel*>("Label_FromInvoice"), [this] { return numberCaption(true); });
    caption(findChild<QLabel*>("Label_ToInvoice"), [this] { return numberCaption(false); });
    chkSave = addCheckBox("chkSave", {"Save the label format", "Sauver le format"});
    // Checked by default, so closing the form keeps the layout unless the user opts out.
    chkSave->setChecked(true);
    addLayoutEdits();
}

void Tmz44_frm::addLayoutEdits()
{
    auto* box = new QGroupBox;
    box->setObjectName("LayoutBox");
    auto* grid = new QGridLayout(box);
    const auto addLabel = [&](QLineEdit* buddy, l10n::Text text, int row, int column, int span = 1) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("Label_") + buddy->objectName());
        label->setBuddy(buddy);
        caption(label, text);
        grid->addWidget(label, row, column, 1, span);
    };
    const std::vector<LabelSetting>& settings = labelSettings();
    // Columns are rounded up: (12 + 6 - 1) / 6 gives 2.
    const int columns = (int(settings.size()) + SettingsPerColumn - 1) / SettingsPerColumn;
    for (int column = 0; column < columns; ++column) {
        auto* heading = new QLabel;
        heading->setObjectName(QStringLiteral("LineHeading%1").arg(column + 1));
        caption(heading, {"Line #", "# ligne"});
        // Headings sit over the edit columns. Labels take the even grid columns and edits the odd
        // ones.
        grid->addWidget(heading, 0, column * 2 + 1);
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        QLineEdit* edit = newLineEdit(settings[i].edit);
        const int row = int(i) % SettingsPerColumn + 1;
        // Setting i goes to row i % 6 + 1. For example, i = 7 lands on row 2, with its label in
        // grid column 2 and its edit in column 3.
        const int column = int(i) / SettingsPerColumn * 2;
        addLabel(edit, settings[i].caption, row, column);
        grid->addWidget(edit, row, column + 1);
        lineEdits_[settings[i].code] = edit;
    }
    // The two size edits go below the settings. Their labels span every column but the last, which
    // holds the edits.
    int row = SettingsPerColumn + 1;
    for (const arap::LabelSize* size : {&labelsAcross(), &linesPerLabel()}) {
        QLineEdit* edit = newLineEdit(size->edit);
        addLabel(edit, size->caption, row, 0, columns * 2 - 1);
        grid->addWidget(edit, row++, columns * 2 - 1);
        (size == &labelsAcross() ? NumberColumnAccross : NumberLines) = edit;
    }
    // The box stands beside the selection; the height it needs beyond the selection's rows goes to
    // a last empty row, not to the selection's own.
    const int rows = selection()->rowCount();
    selection()->addWidget(box, 0, 3, rows + 1, 1, Qt::AlignTop);
    selection()->setRowStretch(rows, 1);
}

QString Tmz44_frm::numberCaption(bool from) const
{
    const bool orders = documentType() == "2";
    if (from)
        return orders ? l10n::text("From order", "De commande") : l10n::text("From invoice", "De facture");
    return orders ? l10n::text("To order", "À commande") : l10n::text("To invoice", "À facture");
}

void Tmz44_frm::applyNeutralCaptions()
{
    caption(findChild<QLabel*>("Label_PostalCode"), {"Zip Code", "Code postal"});
    caption(findChild<QLabel*>("Label_Province"), {"State", "Province"});
}

void Tmz44_frm::fillSelection()
{
    // Each saved code fills the edit for its setting. Codes 97 and 98 fill the size edits.
    for (const auto& [code, line] : arap::readFormat(database(), shippingLabelLayout())) {
        const QString text = QString::number(line);
        if (code == labelsAcross().code)
            NumberColumnAccross->setText(text);
        else if (code == linesPerLabel().code)
            NumberLines->setText(text);
        else
            lineEdits_.at(code)->setText(text);
    }
}

LabelLines Tmz44_frm::typedLines()
{
    LabelLines lines;
    for (const LabelSetting& setting : labelSettings()) {
        QLineEdit* edit = lineEdits_.at(setting.code);
        const arap::TypedLine typed = arap::readLine(edit->text(), setting.caption);
        if (!typed.refusal.isEmpty())
            refuse(edit, typed.refusal);
        // A line left empty is stored as 0, which means not printed.
        lines[setting.code] = typed.line.value_or(0);
    }
    return lines;
}

int Tmz44_frm::typedSize(QLineEdit* edit, const arap::LabelSize& size, int most, bool emptyAs0)
{
    // When saving, an empty or zero size is stored as 0 without being checked. When printing,
    // readSize checks the size against the given most.
    if (emptyAs0 && (edit->text().trimmed().isEmpty() || kitcore::wholeNumber(edit->text()) == 0))
        return 0;
    const arap::TypedSize typed = arap::readSize(edit->text(), size, most);
    if (!typed.refusal.isEmpty())
        refuse(edit, typed.refusal);
    return typed.size;
}

std::unique_ptr<reportform::ReportDocument> Tmz44_frm::buildSelectedReport()
{
    ShippingLabelChoice choice;
    choice.lines = typedLines();
    choice.across = typedSize(NumberColumnAccross, labelsAcross(), arap::MostAcross, false);
    choice.linesPerLabel = typedSize(NumberLines, linesPerLabel(), arap::MostLines, false);
    choice.type = documentType();
    choice.fromNumber = numbers_.from->text();
    choice.toNumber = numbers_.to->text();
    return buildShippingLabels(database(), choice);
}

void Tmz44_frm::closeModule()
{
    if (!chkSave->isChecked())
        return;
    LabelLines lines = typedLines();
    // The sizes are saved under codes 97 and 98 in the same map as the lines, matching the rows of
    // the layout table.
    lines[labelsAcross().code] = typedSize(NumberColumnAccross, labelsAcross(), arap::MostAcross, true);
    lines[linesPerLabel().code] = typedSize(NumberLines, linesPerLabel(), arap::MostLines, true);
    arap::saveFormat(database(), shippingLabelLayout(), lines);
}

} // namespace tamdesk::inv
