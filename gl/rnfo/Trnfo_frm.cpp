/*
 * Maintenance form for statement templates: a name row with search, copy and quick-link buttons, a
 * formatting toolbar, tag and page-break buttons, the rich-text editor and the maintenance bar.
 * While the table browses, showCurrent loads the current statement's stored HTML into the editor.
 * Insert and Edit turn on the editing controls and reset the working definitions in `work_`,
 * either empty or from the stored rows. Tag commands edit definitions through TFieldDialog and
 * store them in `work_`. At post, beforePost checks the name and table nesting and writes name and
 * HTML, and the data module asks `tagsToSave` for the rows to store.
 */
#include "Trnfo_frm.h"

#include "EditorRules.h"
#include "StatementEditor.h"
#include "TCopyDialog.h"
#include "TFieldDialog.h"
#include "TemplateRules.h"
#include "Trnfo_dm.h"

#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "outside/morvane/morvane.h"
#include "outside/rnquiv/rnquiv.h"

#include "ledger/StatementDocument.h"
#include "ledger/StatementNesting.h"
#include "statements/StatementPrint.h"

#include "l10n/Text.h"
#include "report/MemorySource.h"
#include "preview/Preview.h"
#include "report/ReportDefinition.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {

using kit::labelOf;

QToolButton* newToolButton(const char* name, const QString& text, bool checkable)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus); // the caret stays in the text
    return button;
}

QPushButton* newTagButton(const char* name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    // Like the tool buttons, tag buttons take no focus, so the editor keeps the selection that
    // their handlers act on.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

Trnfo_frm::Trnfo_frm(kit::ModuleInstance& module, Trnfo_dm& dm) : TMaintenanceForm(module), dm_(dm)
{
    setObjectName("Trnfo_frm");
    setHelpContext(117);
    // Runs before each post of Table1; a refusal throws out of it.
    dm_.Table1.beforePost = [this](db::Dataset&) { beforePost(); };
    // Read at save time: the data module gets work_.keptFor applied to the editor's coloured text
    // as it stands then.
    dm_.tagsToSave = [this] { return work_.keptFor(ledger::colouredText(*RichEdit1->document())); };

    setMinimumSize(720, 520);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    Edit_name = kit::addFieldEdit(fields, "Edit_name", &dm_.DataSource1, "Rnfo_name", 40);
    SearchBtn = new QPushButton("...");
    SearchBtn->setObjectName("SearchBtn");
    SearchBtn->setFixedWidth(SearchBtn->fontMetrics().horizontalAdvance("...") + 24);
    // Takes back the row addFieldEdit appended, so the name edit can share a row with its buttons;
    // the label is found again by labelOf below.
    fields->takeRow(fields->rowCount() - 1);
    auto* nameRow = new QHBoxLayout;
    Edit_name->setMinimumWidth(Edit_name->fontMetrics().horizontalAdvance(QString(30, 'x')));
    nameRow->addWidget(Edit_name);
    nameRow->addWidget(SearchBtn);
    nameRow->addStretch(1);
    CopyReportBtn = newTagButton("CopyReportBtn");
    nameRow->addWidget(CopyReportBtn);
    SpeedButton1 = new QPushButton;
    SpeedButton1->setObjectName("SpeedButton1");
    nameRow->addWidget(SpeedButton1);
    fields->addRow(labelOf(this, "Edit_name"), nameRow);

    layout->addWidget(buildToolbar());
    auto* tagRow = new QHBoxLayout;
    Add_tag = newTagButton("Add_tag");
    Edit_Tag = newTagButton("Edit_Tag");
    PageBreak = newTagButton("PageBreak");
    PasteField = newTagButton("PasteField");
    for (QWidget* widget : {Add_tag, Edit_Tag, PasteField, PageBreak})
        tagRow->addWidget(widget);
    tagRow->addStretch();
    Prev_btn = newTagButton("Prev_btn");
    tagRow->addWidget(Prev_btn);
    layout->addLayout(tagRow);
    RichEdit1 = new StatementEditor;
    RichEdit1->setObjectName("RichEdit1");
    layout->addWidget(RichEdit1, 1);

    const kit::MaintenanceBar bar = kit::addMaintenanceBar(*this, layout, &dm_.DataSource1, true);
    DBNavigator1 = bar.navigator;
    bar.print->setObjectName("Printfrm_Btn");
    Exit_btn = bar.exit;
    Exit_btn->setObjectName("Exit_btn");
    setQuickLinkButton(SpeedButton1);

    // The editor's menu and its shortcuts.
    const auto addAction = [this](const char* name, const QKeySequence& keys, void (Trnfo_frm::*slot)()) {
        auto* action = new QAction(RichEdit1);
        action->setObjectName(name);
        action->setShortcut(keys);
        // Window-wide, so the shortcuts work anywhere in the form; setEditingControls disables
        // these actions outside editing, and each handler also checks editing().
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, slot] { ui::guarded([this, slot] { (this->*slot)(); }); });
        RichEdit1->addAction(action);
    };
    addAction("AddFieldItem", QKeySequence(Qt::CTRL | Qt::Key_W), &Trnfo_frm::Add_tagClick);
    addAction("EditFieldItem", QKeySequence(Qt::CTRL | Qt::Key_E), &Trnfo_frm::Edit_TagClick);
    addAction("PageBreakItem", QKeySequence(Qt::CTRL | Qt::Key_Q), &Trnfo_frm::PageBreakClick);
    addAction("PasteFieldItem", QKeySequence(Qt::CTRL | Qt::Key_F), &Trnfo_frm::PasteFieldClick);
    // No shortcut: the preview is reached from the context menu or its button.
    addAction("PreviewItem", QKeySequence(), &Trnfo_frm::Prev_btnClick);
    // The right-click menu shows the actions added above.
    RichEdit1->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(Add_tag, &QPushButton::clicked, this, [this] { ui::guarded([this] { Add_tagClick(); }); });
    connect(Edit_Tag, &QPushButton::clicked, this, [this] { ui::guarded([this] { Edit_TagClick(); }); });
    connect(PageBreak, &QPushButton::clicked, this, [this] { ui::guarded([this] { PageBreakClick(); }); });
    connect(PasteField, &QPushButton::clicked, this, [this] { ui::guarded([this] { PasteFieldClick(); }); });
    connect(Prev_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Prev_btnClick(); }); });
    // Double-clicking in the text opens the definition of the tag under the caret.
    connect(RichEdit1, &StatementEditor::doubleClicked, this, [this] { ui::guarded([this] { Edit_TagClick(); }); });
    // The toolbar follows the caret and the format under it.
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, [this] { updateToolbar(); });
    connect(RichEdit1, &QTextEdit::currentCharFormatChanged, this, [this] { updateToolbar(); });
    connect(CopyReportBtn, &QPushButton::clicked, this, [this] { ui::guarded([this] { CopyReportBtnClick(); }); });
    connect(SearchBtn, &QPushButton::clicked, this, [this] { ui::guarded([this] { SearchBtnClick(); }); });
    connect(Exit_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
    // The text follows the current statement while the table browses.
    connect(&dm_.DataSource1, &db::DataSource::dataChanged, this, [this] { showCurrent(); });
    // State changes also reach showCurrent, which does nothing while editing, so after a cancel or
    // post the stored text is shown again.
    connect(&dm_.DataSource1, &db::DataSource::stateChanged, this, [this] { showCurrent(); });

    Controls controls;
    controls.navigator = DBNavigator1;
    controls.table = &dm_.Table1;
    // Table2 answers key lookups, so checking a name does not move the edited cursor.
    controls.keyLookup = &dm_.Table2;
    controls.keyFields = {"Rnfo_name"};
    controls.keyEdits = {Edit_name};
    controls.searchButton = SearchBtn;
    controls.firstFieldAfterKey = RichEdit1;
    controls.editHint = {"Edit current record", "Modifier la fiche courante"};
    setControls(controls);

    formCaption({"Maintenance of financial statements", "Maintenance des états financiers"});
    caption(labelOf(this, "Edit_name"), {"Report name", "Nom du rapport"});
    hint(SearchBtn, {"List of reports", "Liste des rapports"});
    hint(FontCombo, {"Font", "Police"});
    hint(SizeCombo, {"Size", "Taille"});
    hint(Bold_text, {"Bold", "Gras"});
    hint(Italic_text, {"Italic", "Italique"});
    hint(UnderLine_text, {"Underline", "Souligné"});
    caption(Center_text, {"Centre", "Centrer"});
    caption(Cut_btn, {"Cut", "Couper"});
    caption(Copy_btn, {"Copy", "Copier"});
    caption(Paste_btn, {"Paste", "Coller"});
    const l10n::Text addField{"Add field", "Ajouter un champ"};
    const l10n::Text editField{"Edit field", "Modifier le champ"};
    const l10n::Text pageBreak{"Page break", "Saut de page"};
    const l10n::Text pasteField{"Paste field", "Coller le champ"};
    const l10n::Text preview{"Preview", "Aperçu"};
    caption(Add_tag, addField);
    caption(Edit_Tag, editField);
    caption(PageBreak, pageBreak);
    caption(PasteField, pasteField);
    caption(Prev_btn, preview);
    caption(CopyReportBtn, {"Copy report", "Copier le rapport"});
    caption(SpeedButton1, kit::quickLinkCaption);
    // The actions are found by object name among the editor's children, which works because each
    // was created with RichEdit1 as parent.
    for (auto [name, text] : {std::pair{"AddFieldItem", addField}, std::pair{"EditFieldItem", editField},
                              std::pair{"PageBreakItem", pageBreak}, std::pair{"PasteFieldItem", pasteField},
                              std::pair{"PreviewItem", preview}})
        caption(RichEdit1->findChild<QAction*>(name), text);
}

QWidget* Trnfo_frm::buildToolbar()
{
    auto* bar = new QWidget;
    bar->setObjectName("ToolBar1");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    FontCombo = new QComboBox;
    FontCombo->setObjectName("FontCombo");
    FontCombo->addItems(fontFamilies());
    SizeCombo = new QComboBox;
    SizeCombo->setObjectName("SizeCombo");
    // Editable so any size can be typed; a typed size is applied when editing finishes.
    SizeCombo->setEditable(true);
    for (int size : fontSizes())
        SizeCombo->addItem(QString::number(size));
    SizeCombo->setMinimumContentsLength(3);
    Bold_text = newToolButton("Bold_text", "B", true);
    QFont bold = Bold_text->font();
    bold.setBold(true);
    Bold_text->setFont(bold);
    Italic_text = newToolButton("Italic_text", "I", true);
    QFont italic = Italic_text->font();
    italic.setItalic(true);
    Italic_text->setFont(italic);
    UnderLine_text = newToolButton("UnderLine_text", "U", true);
    QFont underline = UnderLine_text->font();
    underline.setUnderline(true);
    UnderLine_text->setFont(underline);
    Center_text = newToolButton("Center_text", {}, true);
    Cut_btn = newToolButton("Cut_btn", {}, false);
    Copy_btn = newToolButton("Copy_btn", {}, false);
    Paste_btn = newToolButton("Paste_btn", {}, false);
    for (QWidget* widget : std::initializer_list<QWidget*>{FontCombo, SizeCombo, Bold_text, Italic_text, UnderLine_text,
                                                           Center_text, Cut_btn, Copy_btn, Paste_btn})
        row->addWidget(widget);
    row->addStretch();

    // textActivated fires only on a user's choice, so updateToolbar's own changes to the combos
    // apply nothing.
    connect(FontCombo, &QComboBox::textActivated, this, [this](const QString& family) { applyFontFamily(family); });
    connect(SizeCombo, &QComboBox::textActivated, this, [this](const QString& size) { applyFontSize(size); });
    connect(SizeCombo->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { applyFontSize(SizeCombo->currentText()); });
    for (QToolButton* style : {Bold_text, Italic_text, UnderLine_text})
        connect(style, &QToolButton::clicked, this, [this, style] { applyStyle(style); });
    connect(Center_text, &QToolButton::clicked, this, [this](bool centred) { Center_textClick(centred); });
    // The snapped variants widen the selection first, so cut, copy and paste never split a tag.
    connect(Cut_btn, &QToolButton::clicked, this, [this] { RichEdit1->cutSnapped(); });
    connect(Copy_btn, &QToolButton::clicked, this, [this] { RichEdit1->copySnapped(); });
    connect(Paste_btn, &QToolButton::clicked, this, [this] { RichEdit1->pasteSnapped(); });
    return bar;
}

void Trnfo_frm::activateModule()
{
    // Opened before showing, since showCurrent does nothing on a closed table.
    dm_.open(module().companyFolder());
    showCurrent();
}

void Trnfo_frm::activationDone()
{
    TMaintenanceForm::activationDone();
    // The form starts in browsing, with its editing controls off.
    setEditingControls(false);
}

void Trnfo_frm::DBNavigator1Click(kit::TDBNavigator::Button button)
{
    using Button = kit::TDBNavigator::Button;
    // The base class acts first; editing() then tells whether Insert or Edit actually took effect.
    TMaintenanceForm::DBNavigator1Click(button);
    if (button == Button::Insert && editing()) {
        // A new statement starts with no definitions and an empty text in the default format.
        work_.reset({});
        RichEdit1->clear();
        RichEdit1->resetTypingAttributes();
        setEditingControls(true);
        Edit_name->setFocus();
    } else if (button == Button::Edit && editing()) {
        // The statement's definitions as stored, looked up by its current name.
        work_.reset(dm_.storedTags(QString::fromStdString(dm_.Table1.field("Rnfo_name").asText())));
        setEditingControls(true);
        Edit_name->setEnabled(true); // a statement may be renamed
        RichEdit1->setFocus();
    } else {
        // Any other button, or an Insert or Edit that did not start editing, returns the form to
        // browsing.
        setEditingControls(false);
        showCurrent();
    }
}

bool Trnfo_frm::editing() const
{
    return dm_.Table1.isEditing();
}

void Trnfo_frm::setEditingControls(bool on)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{FontCombo, SizeCombo, Bold_text, Italic_text, UnderLine_text,
                                                           Center_text, Cut_btn, Copy_btn, Paste_btn, Add_tag, Edit_Tag,
                                                           PasteField, PageBreak, Prev_btn, RichEdit1})
        widget->setEnabled(on);
    // The context-menu actions are switched along with the buttons, so their window-wide shortcuts
    // do nothing outside editing.
    for (QAction* action : RichEdit1->actions())
        action->setEnabled(on);
    setCopyState();
}

void Trnfo_frm::setCopyState()
{
    // Copying needs a browsing, open table with at least one statement.
    CopyReportBtn->setEnabled(!editing() && dm_.Table1.isOpen() && !dm_.Table1.isEmpty());
}

void Trnfo_frm::showCurrent()
{
    // Skipped while editing, so the unsaved text is not replaced when the data changes.
    if (editing() || !dm_.Table1.isOpen())
        return;
    // bof and eof together mean there is no record, which shows as an empty editor.
    const bool none = dm_.Table1.bof() && dm_.Table1.eof();
    RichEdit1->setTemplateHtml(none ? QString() : QString::fromStdString(dm_.Table1.field("Rnfo_text").asText()));
    updateToolbar();
    setCopyState();
}

void Trnfo_frm::updateToolbar()
{
    const QTextCharFormat format = RichEdit1->currentCharFormat();
    // Blocked so that setting the combos from the format emits none of their signals.
    const QSignalBlocker fontBlock(FontCombo);
    const QSignalBlocker sizeBlock(SizeCombo);
    const QStringList families = format.fontFamilies().toStringList();
    // A format without its own family or size falls back to the document's default font.
    const QString family = families.isEmpty() ? RichEdit1->document()->defaultFont().family() : families.front();
    const int known = FontCombo->findText(family);
    FontCombo->setCurrentIndex(known);
    if (known < 0)
        FontCombo->setEditText(family);
    const double size =
        format.fontPointSize() > 0 ? format.fontPointSize() : RichEdit1->document()->defaultFont().pointSizeF();
    SizeCombo->setEditText(QString::number(size));
    // Weights from Bold up count as bold, so a Medium weight leaves the button off.
    Bold_text->setChecked(format.fontWeight() >= QFont::Bold);
    Italic_text->setChecked(format.fontItalic());
    UnderLine_text->setChecked(format.fontUnderline());
    // Checked when the current paragraph's alignment includes horizontal centring.
    Center_text->setChecked(RichEdit1->alignment() & Qt::AlignHCenter);
}

void Trnfo_frm::beforePost()
{
    // Checked as typed and trimmed; nameTaken leaves out the statement being edited, so keeping
    // its own name passes.
    const QString name = Edit_name->text().trimmed();
    if (const auto refusal = nameRefusal(name, dm_.nameTaken(name))) {
        ui::showMessage(nameMessage(*refusal));
        if (Edit_name->isEnabled())
            Edit_name->setFocus();
        // Thrown after the message to stop the post.
        throw ui::SilentAbort();
    }
    // Checked on the document before its rich text is made, which recurses once per nested table.
    if (const auto refusal = ledger::nestingRefusal(*RichEdit1->document())) {
        ui::showMessage(*refusal);
        RichEdit1->setFocus();
        throw ui::SilentAbort();
    }
    // The HTML is made only after both checks pass.
    const QString text = RichEdit1->templateHtml();
    // The trimmed name replaces what the field holds, so surrounding spaces are never stored.
    dm_.Table1.field("Rnfo_name").setAsText(name.toStdString());
    dm_.Table1.field("Rnfo_text").setAsText(text.toStdString());
}

std::optional<TagRow> Trnfo_frm::editDefinition(const TagRow& row)
{
    TFieldDialog dialog(row, [this]() -> std::int64_t { return GlGetAccount(module().link()); }, this);
    // Cancelling leaves work_ as it was; an accepted definition is stored before it is returned.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    work_.store(dialog.row());
    return dialog.row();
}

void Trnfo_frm::Add_tagClick()
{
    if (!editing())
        return;
    // Widened first so the new tag cannot land inside an existing one. The tag is inserted only
    // when the dialog is accepted, with the number of the accepted row.
    RichEdit1->snapSelection();
    if (const auto row = editDefinition(work_.next())) {
        QTextCursor cursor = RichEdit1->textCursor();
        ledger::insertTag(cursor, row->tag);
        RichEdit1->setTextCursor(cursor);
    }
    RichEdit1->setFocus();
}

void Trnfo_frm::Edit_TagClick()
{
    if (!editing())
        return;
    QTextCursor cursor = RichEdit1->textCursor();
    const ledger::ColouredText text = ledger::colouredText(*RichEdit1->document());
    // Finds the start of the tag that contains the caret; with none, the command does nothing.
    const std::optional<int> start = ledger::markStartAt(text, cursor.position(), ledger::Mark::Tag);
    if (!start) {
        RichEdit1->setFocus();
        return;
    }
    cursor.setPosition(*start);
    // The whole tag is selected, so a renumbered tag replaces it.
    cursor.setPosition(*start + ledger::TagLength, QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(cursor);
    const int number = *ledger::parseTag(QStringView(text.text).mid(*start, ledger::TagLength));
    // A stored definition keeps its number, so accepting it leaves the text as it is; a tag with
    // no definition is offered the one work_.next() proposes.
    const TagRow* stored = work_.find(number);
    if (const auto row = editDefinition(stored ? *stored : work_.next()); row && row->tag != number) {
        // A tag without a definition is given a new number with its new definition.
        ledger::insertTag(cursor, row->tag);
        RichEdit1->setTextCursor(cursor);
    }
    RichEdit1->setFocus();
}

void Trnfo_frm::PageBreakClick()
{
    if (!editing())
        return;
    RichEdit1->snapSelection();
    QTextCursor cursor = RichEdit1->textCursor();
    ledger::insertPageBreak(cursor);
    RichEdit1->setTextCursor(cursor);
    // The caret now follows the marker, and typing starts again from the default attributes.
    RichEdit1->resetTypingAttributes();
    RichEdit1->setFocus();
}

void Trnfo_frm::PasteFieldClick()
{
    if (!editing())
        return;
    // Nothing is done when the clipboard holds no data.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (!clipboard)
        return;
    // The pasted text is renumbered in a document of its own and goes into the template as a
    // fragment: the user's clipboard is left as it was.
    QTextDocument pasted;
    QTextCursor into(&pasted);
    // HTML is preferred so that formatting and tag colours come through; plain text is taken
    // otherwise.
    if (clipboard->hasHtml())
        into.insertHtml(clipboard->html());
    else
        into.insertText(clipboard->text());
    const std::vector<PastedTag> tags = work_.renumberPasted(ledger::colouredText(pasted));
    // Back to front, so each replacement leaves the positions of the tags still to visit
    // unchanged.
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        QTextCursor place(&pasted);
        place.setPosition(tag->position);
        place.setPosition(tag->position + ledger::TagLength, QTextCursor::KeepAnchor);
        if (tag->number) {
            ledger::insertTag(place, *tag->number);
        } else {
            // A tag to which renumberPasted gave no number is recoloured as ordinary text and
            // keeps its characters.
            QTextCharFormat plain;
            plain.setForeground(QColor::fromRgb(QRgb(ledger::TextColour)));
            place.mergeCharFormat(plain);
        }
    }
    // Snapped first, so the fragment never lands inside a tag.
    RichEdit1->snapSelection();
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    RichEdit1->setTextCursor(cursor);
    RichEdit1->setFocus();
}

void Trnfo_frm::Prev_btnClick()
{
    if (!editing())
        return;
    // The template is printed as a statement would be, with its tags as they stand.
    if (!RichEdit1->document()->isEmpty()) {
        // Named after the trimmed typed name, which may differ from the stored one during an edit.
        report::ReportDefinition report(Edit_name->text().trimmed());
        report.caption = report.name; // the statement's own name
        report::MemorySource pages({ledger::StatementPageField});
        // Built from the live document, so unsaved changes show in the preview.
        ledger::setUpStatementReport(report, pages, *RichEdit1->document());
        report::previewReport(report, module().printDialogs(), {}, {}, this);
    }
    RichEdit1->setFocus();
}

void Trnfo_frm::applyFontFamily(const QString& family)
{
    // Widened so the new family covers whole tags.
    RichEdit1->snapSelection();
    QTextCharFormat format;
    format.setFontFamilies({family});
    RichEdit1->mergeCurrentCharFormat(format);
    RichEdit1->setFocus();
}

void Trnfo_frm::applyFontSize(const QString& size)
{
    // The size box also finishes editing when it loses focus outside editing; the disabled editor
    // turns that into a no-op.
    if (!RichEdit1->isEnabled())
        return;
    RichEdit1->snapSelection();
    QTextCharFormat format;
    format.setFontPointSize(fontSizeFrom(size));
    RichEdit1->mergeCurrentCharFormat(format);
    // Refreshed so the box shows the size the format actually took.
    updateToolbar();
    RichEdit1->setFocus();
}

void Trnfo_frm::applyStyle(QToolButton* button)
{
    // Read before the snap, which moves the selection and so shows its styles on the buttons again.
    const bool on = button->isChecked();
    RichEdit1->snapSelection();
    QTextCharFormat format;
    if (button == Bold_text)
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (button == Italic_text)
        format.setFontItalic(on);
    else
        format.setFontUnderline(on);
    RichEdit1->mergeCurrentCharFormat(format);
    // The snap and the merge refresh the toolbar from the caret, which may uncheck the button, so
    // it is set back to the state the user clicked.
    button->setChecked(on);
    RichEdit1->setFocus();
}

void Trnfo_frm::Center_textClick(bool centred)
{
    // Applies to the paragraphs that the selection touches.
    RichEdit1->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    RichEdit1->setFocus();
}

void Trnfo_frm::CopyReportBtnClick()
{
    // Only while browsing a statement; the copy takes the stored text and tag rows, not what the
    // editor shows.
    if (editing() || dm_.Table1.isEmpty())
        return;
    TCopyDialog dialog(QString::fromStdString(dm_.Table1.field("Rnfo_name").asText()),
                       [this](const QString& name) { return dm_.nameExists(name); }, this);
    if (dialog.exec() == QDialog::Accepted)
        dm_.copyCurrent(dialog.newName());
    // Checked again after the dialog, which may have added a statement.
    setCopyState();
}

void Trnfo_frm::SearchBtnClick()
{
    std::string chosen;
    const kit::TLinkSection link = module().link();
    GetRichReport(&link, &chosen);
    // With no choice, the table stays where it was.
    if (!chosen.empty())
        dm_.Table1.findKey({db::Value(chosen)});
}

void Trnfo_frm::Exit_btnClick()
{
    // Edits are cancelled, not posted, before the tables close.
    kit::cancelEditing(dm_.Table1);
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
