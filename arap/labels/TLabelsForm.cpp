/*
 * A report form for client or supplier labels, shaped by a LabelFormSetup that picks the kind,
 * form name, help context and code lists. The constructor builds the selection fields, adding the
 * salesrep ones only when the kind has salesreps, then the line edits. fillSelection loads the
 * stored format into the edits, buildReport checks every edit and turns this run's item states,
 * derived from states_, into a LabelFormat for buildLabels, and closeModule stores the typed
 * format. A refused edit shows its message and throws ui::SilentAbort, ending the build or the
 * save.
 */
#include "TLabelsForm.h"

#include "FormatTable.h"
#include "LabelSheet.h"

#include "kit/ButtonCaptions.h"
#include "kit/FieldRefusal.h"
#include "kit/ModuleInstance.h"
#include "kit/core/WholeNumber.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tamdesk::arap {

using outside::CodeList;

namespace {

// With 15 client items this gives two columns of edits, the second holding 7.
constexpr int ItemsPerColumn = 8;
constexpr int CodeLength = 10;
constexpr int SalesrepLength = 12;
constexpr int PatternLength = 3;
constexpr int LineLength = 2;
constexpr int LineEditWidth = 40;

// A linear search by code; it returns -1 when no item has the code, as for the size codes 98 and
// 99.
int itemIndex(const LabelKind& kind, int code)
{
    for (std::size_t i = 0; i < kind.items.size(); ++i)
        if (kind.items[i].code == code)
            return int(i);
    return -1;
}

} // namespace

const LabelFormSetup& clientLabelForm()
{
    static const LabelFormSetup setup{clientLabels(), "Tdw50_frm", 210, {"Client labels", "Étiquettes clients"},
                                      CodeList::Client, CodeList::ClientTerritory, "FromClient", {"From client", "De client"},
                                      "ToClient", {"To client", "À client"}};
    return setup;
}

const LabelFormSetup& supplierLabelForm()
{
    static const LabelFormSetup setup{supplierLabels(), "Tkv53_frm", 313, {"Supplier labels", "Étiquettes fournisseurs"},
                                      CodeList::Supplier, CodeList::SupplierTerritory, "FromSupplier",
                                      {"From supplier", "De fournisseur"}, "ToSupplier", {"To supplier", "À fournisseur"}};
    return setup;
}

// dataRoot follows the kind, so for supplier labels the form's database() is the data root;
// states_ hold the first-run states until a run replaces them.
TLabelsForm::TLabelsForm(kit::ModuleInstance& module, const LabelFormSetup& setup) :
    TReportModuleForm(module, setup.formName,
                      {.helpContext = setup.helpContext, .caption = setup.caption,
                       .printScreenHint = kit::printScreenTitleHint,
                       .dataRoot = setup.kind.formatInDataRoot, .walkStopsOnCheckBoxes = false}),
    setup_(setup), states_(firstRunStates(setup.kind))
{
    resize(780, 470);
    const LabelKind& kind = setup.kind;
    // The group's second button is Salesman; it is kept to tell whether the list is ordered by
    // salesrep.
    if (kind.parties.salesrep)
        bySalesman_ = addRadioGroup("RadioGroup2", {"Print the list in order of", "Imprimer la liste en ordre de"},
                                    {{"Client", "Clients"}, {"Salesman", "Vendeurs"}})[1];
    // Each code field's button is named after the field plus "Button"; the temporary string lives
    // until the call returns.
    from_ = outside::addCodeField(*this, setup.codes, setup.fromName, setup.fromCaption,
                                  (std::string(setup.fromName) + "Button").c_str());
    to_ = outside::addCodeField(*this, setup.codes, setup.toName, setup.toCaption,
                                (std::string(setup.toName) + "Button").c_str());
    from_->setMaxLength(CodeLength);
    to_->setMaxLength(CodeLength);
    if (kind.parties.salesrep) {
        FromSalesman = outside::addCodeField(*this, CodeList::Salesrep, "FromSalesman", {"From salesman", "De vendeur"},
                                             "FromSalesmanButton");
        ToSalesman = outside::addCodeField(*this, CodeList::Salesrep, "ToSalesman", {"To salesman", "À vendeur"},
                                           "ToSalesmanButton");
        FromSalesman->setMaxLength(SalesrepLength);
        ToSalesman->setMaxLength(SalesrepLength);
    }
    Terr = outside::addCodeField(*this, setup.territories, "Terr", {"Territory", "Territoire"}, "TerrButton");
    Terr->setMaxLength(PatternLength);
    Balances = addField("Balances", {"Minimum balance to print", "Solde minimum à imprimer"});
    chkSave = new QCheckBox;
    chkSave->setObjectName("chkSave");
    // Checked from the start, so the format is stored at exit unless the user unchecks it.
    chkSave->setChecked(true);
    caption(chkSave, {"Save the label format", "Sauver le format d'étiquette"});
    selection()->addWidget(chkSave, nextRow(), 0, 1, 3);
    // The line edits come last so that the row count read in addLineEdits covers every selection
    // row.
    addLineEdits();
}

void TLabelsForm::addLineEdits()
{
    const LabelKind& kind = setup_.kind;
    auto* box = new QGroupBox;
    box->setObjectName("LinesBox");
    auto* grid = new QGridLayout(box);
    const auto newEdit = [](const char* name) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaxLength(LineLength);
        edit->setFixedWidth(LineEditWidth);
        return edit;
    };
    const auto newLabel = [this](QLineEdit* buddy, l10n::Text text) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("Label_") + buddy->objectName());
        label->setBuddy(buddy);
        caption(label, text);
        return label;
    };
    // A rounded-up division: 15 items give (15 + 7) / 8 = 2 columns, 8 items give 1.
    const int columns = (int(kind.items.size()) + ItemsPerColumn - 1) / ItemsPerColumn;
    for (int column = 0; column < columns; ++column) {
        auto* heading = new QLabel;
        heading->setObjectName(QStringLiteral("LineHeading%1").arg(column + 1));
        caption(heading, {"Line #", "# ligne"});
        // Each heading sits in row 0 above an edit column, the odd grid columns.
        grid->addWidget(heading, 0, column * 2 + 1);
    }
    for (std::size_t i = 0; i < kind.items.size(); ++i) {
        QLineEdit* edit = newEdit(kind.items[i].edit);
        // For example, item index 9 goes to row 2, with its label in grid column 2 and its edit in
        // column 3.
        const int row = int(i) % ItemsPerColumn + 1;
        const int column = int(i) / ItemsPerColumn * 2;
        grid->addWidget(newLabel(edit, kind.items[i].caption), row, column);
        grid->addWidget(edit, row, column + 1);
        // lineEdits_ follows kind.items, so index i ties an edit to its item, its caption and its
        // state.
        lineEdits_.push_back(edit);
    }
    int row = ItemsPerColumn + 1;
    // The two sizes go below the tallest column of items; each label spans every grid column but
    // the last, and its edit takes the last one, column 3 when there are two item columns.
    for (const LabelSize* size : {&kind.across, &kind.lines}) {
        QLineEdit* edit = newEdit(size->edit);
        grid->addWidget(newLabel(edit, size->caption), row, 0, 1, columns * 2 - 1);
        grid->addWidget(edit, row++, columns * 2 - 1);
        (size == &kind.across ? NumberColumnAccross : NumberLines) = edit;
    }
    // The box stands beside the selection; the height it needs beyond the selection's rows goes to
    // a last empty row, not to the selection's own.
    const int rows = selection()->rowCount();
    // The box takes grid column 3 and spans every selection row plus the empty one added below.
    selection()->addWidget(box, 0, 3, rows + 1, 1, Qt::AlignTop);
    selection()->setRowStretch(rows, 1);
}

void TLabelsForm::applyCaptions()
{
    TReportModuleForm::applyCaptions();
    // The international wording names the postal code and the province neutrally, in English.
    if (settings::flag(settings::keys::Intl) && module().link().Link_language == l10n::English) {
        const LabelKind& kind = setup_.kind;
        for (const auto& [code, text] : {std::pair{7, "Zip code"}, std::pair{8, "State"}})
            if (const int at = itemIndex(kind, code); at >= 0)
                if (auto* label = findChild<QLabel*>(QStringLiteral("Label_") + kind.items[std::size_t(at)].edit))
                    label->setText(QString::fromLatin1(text));
    }
}

void TLabelsForm::fillSelection()
{
    const LabelKind& kind = setup_.kind;
    // Each stored code goes to its edit; a code the kind has no edit for is ignored, and an edit
    // whose code has no row keeps its text.
    for (const auto& [code, line] : readFormat(database(), kind)) {
        const QString text = QString::number(line);
        if (code == kind.across.code)
            NumberColumnAccross->setText(text);
        else if (code == kind.lines.code)
            NumberLines->setText(text);
        else if (const int at = itemIndex(kind, code); at >= 0)
            lineEdits_[std::size_t(at)]->setText(text);
    }
}

void TLabelsForm::refuse(QLineEdit* edit, const QString& message)
{
    // The message is shown at the edit, then the throw ends whatever called refuse.
    kit::refuseAtButton(edit, message);
    throw ui::SilentAbort();
}

std::vector<std::optional<int>> TLabelsForm::typedLines()
{
    std::vector<std::optional<int>> lines;
    for (std::size_t i = 0; i < lineEdits_.size(); ++i) {
        // The first refused edit stops the loop, so only its message is shown.
        const TypedLine typed = readLine(lineEdits_[i]->text(), setup_.kind.items[i].caption);
        if (!typed.refusal.isEmpty())
            refuse(lineEdits_[i], typed.refusal);
        lines.push_back(typed.line);
    }
    return lines;
}

int TLabelsForm::typedSize(QLineEdit* edit, const LabelSize& size, int most, bool noneAllowed)
{
    // A format saved without a size keeps 0 for it, as the table holds it.
    if (noneAllowed && (edit->text().trimmed().isEmpty() || kitcore::wholeNumber(edit->text()) == 0))
        return 0;
    const TypedSize typed = readSize(edit->text(), size, most);
    if (!typed.refusal.isEmpty())
        refuse(edit, typed.refusal);
    return typed.size;
}

db::Database& TLabelsForm::parties()
{
    // Client labels read their parties from the form's own database; supplier labels, whose format
    // is in the data root, read them from the company folder, opened on the first call and kept in
    // company_.
    if (!setup_.kind.formatInDataRoot)
        return database();
    if (!company_) {
        company_ = std::make_unique<db::Database>(module().owner());
        kit::ModuleInstance::pointAt(*company_, module().companyFolder());
    }
    return *company_;
}

std::unique_ptr<reportform::ReportDocument> TLabelsForm::buildReport()
{
    const LabelKind& kind = setup_.kind;
    // The lines are checked first, then the two sizes, then the balance; a refusal throws before
    // states_ is touched.
    const std::vector<std::optional<int>> lines = typedLines();
    LabelFormat format;
    format.across = typedSize(NumberColumnAccross, kind.across, MostAcross, false);
    format.lines = typedSize(NumberLines, kind.lines, MostLines, false);
    const TypedBalance balance = readMinimumBalance(Balances->text());
    if (!balance.refusal.isEmpty())
        refuse(Balances, balance.refusal);

    LabelSelection selection;
    selection.fromCode = from_->text();
    selection.toCode = to_->text();
    if (kind.parties.salesrep) {
        selection.fromSalesrep = FromSalesman->text();
        selection.toSalesrep = ToSalesman->text();
        selection.bySalesrep = bySalesman_->isChecked();
    }
    selection.territory = Terr->text();
    selection.minimumBalance = balance.minimum;
    // states_ changes only after every edit was accepted, so a refused run leaves the last run's
    // states for the next one.
    format.items = runStates(kind, lines, states_);
    states_ = format.items;
    // On the first run this may open the company database through parties().
    return buildLabels(parties(), kind, selection, format);
}

void TLabelsForm::closeModule()
{
    if (chkSave->isChecked()) {
        const LabelKind& kind = setup_.kind;
        const std::vector<std::optional<int>> typed = typedLines();
        std::map<int, int> lines;
        for (std::size_t i = 0; i < typed.size(); ++i)
            lines[kind.items[i].code] = typed[i].value_or(0);
        lines[kind.across.code] = typedSize(NumberColumnAccross, kind.across, MostAcross, true);
        lines[kind.lines.code] = typedSize(NumberLines, kind.lines, MostLines, true);
        // The format goes to database(), which is the data root for supplier labels.
        saveFormat(database(), kind, lines);
    }
    // The company database opened for supplier labels is closed when the module closes.
    if (company_ && company_->isOpen())
        company_->close();
}

} // namespace tamdesk::arap
