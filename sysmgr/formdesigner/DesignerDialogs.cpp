/*
 * Builds the layout designers' three dialogs in code and runs them modally. Each edit() fills the
 * widgets from a value, calls exec() and reads the widgets back into a value. The label dialog
 * leaves the conversion to labelDialogStart and applyLabelDialog, and guards its three number
 * fields through an event filter. The page dialog does not close until every field parses and
 * checkPage accepts the five sizes. Captions go on label widgets that the constructors create
 * empty, and applyCaptions fills them by row in the current language.
 */
#include "DesignerDialogs.h"

#include "PageRules.h"

#include "kit/core/FieldInput.h"
#include "kit/core/WholeNumber.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamdesk::formdesigner {

namespace {

// A plain edit with no validator; TLabelDialog's event filter enforces the whole-number rule when
// the field loses the focus.
QLineEdit* numberField(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// The default button, so Enter in any field accepts the dialog.
QPushButton* okButton(QDialog* dialog)
{
    auto* ok = new QPushButton("OK");
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

} // namespace

TLabelDialog::TLabelDialog(const QString& objectName, QStringList codeTexts, QWidget* parent) :
    QDialog(parent), codeTexts_(std::move(codeTexts))
{
    setObjectName(objectName);
    auto* form = new QFormLayout(this);
    Field_name = new QComboBox;
    Field_name->setObjectName("Field_name");
    Field_text = new QLineEdit;
    Field_text->setObjectName("Field_text");
    Field_text->setMaxLength(30);
    Pos_x = numberField("Pos_x");
    Pos_y = numberField("Pos_y");
    Width = numberField("Width");
    Char_size = new QSpinBox;
    Char_size->setObjectName("Char_size");
    Char_size->setRange(8, 36);
    Char_size->setValue(10);
    Style = new QComboBox;
    Style->setObjectName("Style");
    OKBtn = okButton(this);
    // The labels start empty and applyCaptions finds them by row, so these seven rows must stay in
    // the order of its caption table.
    form->addRow(new QLabel, Field_name);
    form->addRow(new QLabel, Field_text);
    form->addRow(new QLabel, Pos_x);
    form->addRow(new QLabel, Pos_y);
    form->addRow(new QLabel, Width);
    form->addRow(new QLabel, Char_size);
    form->addRow(new QLabel, Style);
    form->addRow(OKBtn);
    // Only the three number fields are filtered; the filter remembers their number on entry and
    // restores it on exit.
    for (QLineEdit* field : {Pos_x, Pos_y, Width})
        field->installEventFilter(this);
    setMinimumSize(313, 332);
}

void TLabelDialog::applyCaptions()
{
    setWindowTitle(l10n::text("Label Properties", "Propriétés du champ"));
    // Rows 0 to 6 hold the labelled fields and row 7 the OK button, which has no label.
    auto* form = static_cast<QFormLayout*>(layout());
    const l10n::Text captions[] = {{"Field type", "Type de champ"}, {"Field text", "Texte"}, {"Position X", "Position X"},
                                   {"Position Y", "Position Y"},   {"Width", "Largeur"},    {"Character size", "Taille"},
                                   {"Style", "Style"}};
    for (int row = 0; row < 7; ++row)
        static_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->setText(captions[row]());
    // Clearing the items drops the current index, so the chosen style is saved and put back; on
    // the first call the index is -1 and becomes 0, Normal.
    const int chosen = Style->currentIndex();
    Style->clear();
    Style->addItems({l10n::text("Normal", "Normal"), l10n::text("Bold", "Gras"), l10n::text("Underline", "Souligné")});
    Style->setCurrentIndex(chosen < 0 ? 0 : chosen);
}

bool TLabelDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // On entry the field's whole number is remembered, and a field holding none keeps the previous
    // value; on exit, text that is no whole number is replaced, e.g. "abc" typed over 40 goes back
    // to 40.
    if (field && event->type() == QEvent::FocusIn)
        remembered_ = kitcore::wholeInt(field->text()).value_or(remembered_);
    else if (field && event->type() == QEvent::FocusOut)
        field->setText(numberFieldOnExit(field->text(), remembered_));
    // The base result is returned, so the field still receives the focus event.
    return QDialog::eventFilter(watched, event);
}

void TLabelDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first field takes the focus each time the dialog is shown.
    Field_name->setFocus();
}

LabelState TLabelDialog::edit(const LabelState& label)
{
    // The list is refilled on each edit so that start.codeItem, counted from 0, indexes
    // codeTexts_.
    Field_name->clear();
    Field_name->addItems(codeTexts_);
    const LabelDialogStart start = labelDialogStart(label, int(codeTexts_.size()));
    Field_name->setCurrentIndex(start.codeItem);
    Field_text->setText(start.values.fieldText);
    Pos_x->setText(start.values.posX);
    Pos_y->setText(start.values.posY);
    Width->setText(start.values.width);
    Char_size->setValue(start.values.size);
    Style->setCurrentIndex(start.values.style);
    // The values are read whatever exec() returned, so closing without OK also applies what was
    // typed.
    exec();
    LabelDialogValues values;
    values.fieldText = Field_text->text();
    // An index of -1 (an empty list) gives an empty code.
    values.selectedCode = Field_name->currentIndex() >= 0 ? Field_name->currentText() : QString();
    values.posX = Pos_x->text();
    values.posY = Pos_y->text();
    values.width = Width->text();
    values.size = Char_size->value();
    values.style = Style->currentIndex();
    return applyLabelDialog(label, values);
}

TPageDialog::TPageDialog(const QString& objectName, formlayout::FormKind kind, bool headerCaptionWithBlank,
                         QWidget* parent) :
    QDialog(parent), kind_(kind), headerCaptionWithBlank_(headerCaptionWithBlank)
{
    setObjectName(objectName);
    auto* form = new QFormLayout(this);
    // Five edits named TamborelDBEdit3 to TamborelDBEdit7, in the order header, detail, footer,
    // length, width, which edit() and accept() rely on.
    for (int i = 3; i <= 7; ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("TamborelDBEdit%1").arg(i));
        edits_.push_back(edit);
        form->addRow(new QLabel, edit);
    }
    ok_ = new QPushButton("OK");
    ok_->setObjectName("OKBtn");
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &TPageDialog::accept);
    form->addRow(ok_);
}

void TPageDialog::applyCaptions()
{
    setWindowTitle(l10n::text("Page properties", "Propriétés de la page"));
    auto* form = static_cast<QFormLayout*>(layout());
    const l10n::Text captions[] = {
        headerCaptionWithBlank_ ? l10n::Text{"Length of Header section ", "Longueur de la section en-tête"}
                                : l10n::Text{"Length of Header section", "Longueur de la section en-tête"},
        {"Length of Detail section", "Longueur de la section détail"},
        {"Length of Footer section", "Longueur du bas de page"},
        {"Form length", "Longueur du format"},
        {"Form width", "Largeur du format"},
    };
    for (int row = 0; row < 5; ++row)
        static_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->setText(captions[row]());
}

void TPageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edits_[0]->setFocus();
}

formlayout::PageSizes TPageDialog::edit(const formlayout::PageSizes& page)
{
    page_ = page;
    // The same order as edits_.
    const double values[] = {page.headerLength, page.detailLength, page.footerLength, page.pageLength, page.pageWidth};
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(QString::number(values[i]));
    exec();
    // page_ changes only in accept, so a dialog closed any other way returns the sizes it was
    // given.
    return page_;
}

// Every field must hold a number, and the sizes must hold a page: the first field that does not is
// said, takes the focus back and keeps the dialog open.
void TPageDialog::accept()
{
    double values[5] = {};
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        // Text the parser accepts as a null value gets the "required" message; text it refuses
        // shows the parser's own refusal; either way the dialog stays open.
        const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Float, edits_[i]->text());
        if (!input.accepted() || input.value.isNull()) {
            ui::messageDlg(input.accepted() ? l10n::text("A size is required.", "Une dimension est requise.")
                                            : input.refusal,
                           ui::DialogType::Error, {l10n::MsgButton::Ok});
            edits_[i]->setFocus();
            return;
        }
        values[i] = input.value.toDouble();
    }
    // The braces reorder the values: length and width, the fourth and fifth edits, come first,
    // then header, detail and footer.
    const formlayout::PageSizes typed{values[3], values[4], values[0], values[1], values[2]};
    if (const auto refusal = formlayout::checkPage(kind_, typed)) {
        ui::messageDlg(refusal->message, ui::DialogType::Error, {l10n::MsgButton::Ok});
        // refusal->size indexes edits_, so it must be 0 to 4 in the same header-first order.
        edits_[std::size_t(refusal->size)]->setFocus();
        return;
    }
    page_ = typed;
    // Only sizes that passed both checks are kept before the dialog closes as accepted.
    QDialog::accept();
}

TImageDialog::TImageDialog(const QString& objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel;
    label->setObjectName("Label1");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    browse_ = new QPushButton("...");
    browse_->setObjectName("SearchAccountBtn");
    row->addWidget(label);
    row->addWidget(Edit1, 1);
    row->addWidget(browse_);
    column->addLayout(row);
    ok_ = okButton(this);
    column->addWidget(ok_, 0, Qt::AlignRight);
    setMinimumWidth(420);
    connect(browse_, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            // An empty result from the file dialog leaves the current name in place.
            const QString file = ui::openFileName(this, windowTitle(), {}, {});
            if (!file.isEmpty())
                Edit1->setText(file);
        });
    });
}

void TImageDialog::applyCaptions()
{
    setWindowTitle(l10n::text("Image Properties", "Propriétés de l'image"));
    // Label1 is found by its object name, since the constructor keeps no pointer to it.
    findChild<QLabel*>("Label1")->setText(l10n::text("File name", "Nom de fichier"));
    browse_->setToolTip("Browse");
}

void TImageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

QString TImageDialog::edit(const QString& fileName)
{
    Edit1->setText(fileName);
    exec();
    return Edit1->text();
}

} // namespace tamdesk::formdesigner
