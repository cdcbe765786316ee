/*
 * Runs the desktop surface: list and shortcut buttons on a coloured wallpaper, five list panels
 * and one popup menu. A double click on a list button opens or closes its panel, which opens that
 * list's company table on demand and restores its kept column widths; any other button runs the
 * option its name carries. The popup's actions work on the component the popup was last opened
 * over, a button or the desktop itself. capture and apply turn the live widgets into a
 * DesktopState and back, and user changes go through markChanged.
 */
#include "TDesktop.h"

#include "DesktopLists.h"
#include "TListPanel.h"
#include "TPropertiesDlg.h"
#include "TShortcutDlg.h"
#include "TTransparentButton.h"
#include "LauncherMessages.h"

#include "kit/TTamborelDBGrid.h"
#include "kit/TextDrag.h"

#include "core/Text.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>

namespace tamdesk::launcher::desktop {

namespace {


// Used both for the window palette and as the background of drawn glyphs, so the glyphs blend with
// the desktop.
const QColor desktopColour(0, 128, 128);

// A list button's glyph, drawn from the style's icons since the desktop ships no pictures.
QImage listGlyph(int index)
{
    // Indexed by list index, one icon per list, so index must be 0 to 4.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DirHomeIcon, QStyle::SP_DriveNetIcon, QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_DirLinkIcon, QStyle::SP_FileIcon};
    QImage glyph(32, 32, QImage::Format_ARGB32);
    glyph.fill(desktopColour);
    QPainter painter(&glyph);
    QApplication::style()->standardIcon(icons[index]).paint(&painter, glyph.rect());
    return glyph;
}

// A new shortcut's glyph: the program folder's sysedit.bmp, or a drawn one when it is missing.
QImage shortcutGlyph(const QString& programFolder)
{
    // A missing or unreadable file gives a null image, which selects the drawn fallback.
    QImage glyph(QDir(programFolder).filePath(QStringLiteral("sysedit.bmp")));
    if (!glyph.isNull())
        return glyph;
    glyph = QImage(32, 32, QImage::Format_ARGB32);
    glyph.fill(desktopColour);
    QPainter painter(&glyph);
    QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon).paint(&painter, glyph.rect());
    return glyph;
}

// The list index of a list button's name, or -1 for any other name, such as a shortcut's.
int listIndexOfButton(const QString& name)
{
    const std::vector<DesktopList>& lists = desktopLists();
    for (int i = 0; i < int(lists.size()); ++i)
        if (name == QLatin1String(lists[std::size_t(i)].button))
            return i;
    return -1;
}

// Refuses null images and pictures with either side above maxPictureSide. Both the chosen and the
// loaded wallpaper pass through this check.
bool fitsAsPicture(const QImage& image)
{
    return !image.isNull() && image.width() <= limits::maxPictureSide && image.height() <= limits::maxPictureSide;
}

} // namespace

TDesktop::TDesktop(db::Owner& owner, DesktopServices services, QWidget* parent)
    : TWallpaper(parent), owner_(owner), services_(std::move(services))
{
    setObjectName(QStringLiteral("Wallpaper1"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, desktopColour);
    setPalette(colours);

    // The actions start with empty text; recaption, called at the end of the constructor, gives
    // them their words.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu"));
    properties_ = popup_->addAction(QString());
    properties_->setObjectName(QStringLiteral("Properties1"));
    shortcut_ = popup_->addAction(QString());
    shortcut_->setObjectName(QStringLiteral("Shortcut1"));
    deleteShortcut_ = popup_->addAction(QString());
    deleteShortcut_->setObjectName(QStringLiteral("DeleteShortCut"));
    banner_ = popup_->addAction(QString());
    banner_->setObjectName(QStringLiteral("Bannerads1"));
    // Properties and Delete Shortcut act on the component recorded for the popup: the button it
    // was opened from, or the desktop when contextMenuEvent opened it.
    connect(properties_, &QAction::triggered, this,
            [this] { ui::guarded([this] { Properties1Click(TTransparentButton::popupComponent(popup_)); }); });
    connect(shortcut_, &QAction::triggered, this, [this] { ui::guarded([this] { Shortcut1Click(); }); });
    connect(deleteShortcut_, &QAction::triggered, this,
            [this] { ui::guarded([this] { DeleteShortCutClick(TTransparentButton::popupComponent(popup_)); }); });

    // A hidden editor that keeps a copy of the last dragged text.
    olelines_ = new QPlainTextEdit(this);
    olelines_->setObjectName(QStringLiteral("olelines"));
    olelines_->hide();

    // One panel per list, ThingsToDo included, so five panels, each connection capturing its
    // panel's index.
    for (int i = 0; i <= ThingsToDo; ++i) {
        auto* panel = new TListPanel(i, this);
        panels_[std::size_t(i)] = panel;
        connect(panel, &TListPanel::closeClicked, this, [this, i] { ui::guarded([&] { toggleList(i); }); });
        connect(panel, &TListPanel::enlargeClicked, this, [this, i] { enlargePanel(i); });
        connect(panel, &TListPanel::reduceClicked, this, [this, i] { reducePanel(i); });
        connect(panel, &TListPanel::changedByUser, this, [this] { markChanged(); });
        connect(panel, &TListPanel::popupEnlarge, this, [this, panel] {
            panel->resizeTo(popupEnlarged(panel->size()), false);
            markChanged();
        });
        connect(panel, &TListPanel::popupReduce, this, [this, panel] {
            panel->resizeTo(popupReduced(panel->size()), false);
            markChanged();
        });
        // The four list panels have a grid and the notes panel an editor. The filter catches
        // Insert in a grid and a Ctrl+left click in the notes.
        if (kit::TTamborelDBGrid* grid = panel->grid()) {
            connect(grid, &kit::TTamborelDBGrid::OnMouseDown, this,
                    [this, i](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint) {
                        ui::guarded([&] { gridMouseDown(i, button, modifiers); });
                    });
            grid->installEventFilter(this);
        } else {
            panel->notes()->viewport()->installEventFilter(this);
        }
    }
    // The Employees button is always created but shown only when services_.payroll is set.
    for (int i = 0; i <= ThingsToDo; ++i)
        addListButton(i)->setVisible(i != Employees || services_.payroll);
    recaption();
}

TDesktop::~TDesktop()
{
    // Closes each dataset still held before the members are destroyed.
    for (auto& table : tables_)
        if (table)
            table->close();
}

TTransparentButton* TDesktop::button(const QString& name) const
{
    // Looks only among direct children: the desktop's buttons, and no widget inside a panel.
    return findChild<TTransparentButton*>(name, Qt::FindDirectChildrenOnly);
}

// Gives a new button the same defaults as ButtonState: 13-pixel font, white text, word wrap,
// movable and no pressed look. apply then replaces them with the kept values.
TTransparentButton* TDesktop::makeButton(const QString& name)
{
    auto* button = new TTransparentButton(this);
    button->setObjectName(name);
    button->setPopUpMenu(popup_);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    button->setFont(arial);
    QPalette colours = button->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    button->setPalette(colours);
    button->setBorderWidth(0);
    button->setShowPressed(false);
    button->setWordWrap(true);
    button->setMovable(true);
    wireButton(button);
    return button;
}

void TDesktop::wireButton(TTransparentButton* button)
{
    // The list index is found once, from the name at wiring time. A double click on a list button
    // toggles its panel. On any other button, such as a shortcut named by its option code plus S,
    // the name goes to runOption.
    const int list = listIndexOfButton(button->objectName());
    connect(button, &TTransparentButton::OnDblClick, this, [this, button, list] {
        ui::guarded([&] {
            if (list >= 0)
                toggleList(list);
            else
                services_.runOption(button->objectName());
        });
    });
    // Any mouse move over a movable button counts as a change, whether or not the button ends up
    // elsewhere.
    connect(button, &TTransparentButton::OnMouseMove, this, [this, button] {
        if (button->Movable())
            markChanged();
    });
}

TTransparentButton* TDesktop::addListButton(int index)
{
    const DesktopList& list = desktopLists()[std::size_t(index)];
    TTransparentButton* button = makeButton(QString::fromLatin1(list.button));
    // Every list button stands at x = 8 with its designed top and a 73 x 65 size: Clients at (8,
    // 64), Suppliers at (8, 140).
    button->setGeometry(8, list.designTop, 73, 65);
    button->setCaption(list.buttonCaption());
    return button;
}

// The list buttons' glyphs come from the style's icons, whose first use loads the icon theme and
// its image readers: they are drawn when the desktop is first painted or handed out, not while it
// is built, so that the login dialog comes up sooner.
void TDesktop::drawListGlyphs()
{
    // The flag makes this run once. apply sets it too, so glyphs taken from a kept layout are not
    // drawn over.
    if (listGlyphsDrawn_)
        return;
    listGlyphsDrawn_ = true;
    const std::vector<DesktopList>& lists = desktopLists();
    for (int i = 0; i < int(lists.size()); ++i)
        if (TTransparentButton* b = button(QString::fromLatin1(lists[std::size_t(i)].button)))
            b->setGlyph(listGlyph(i));
}

void TDesktop::paintEvent(QPaintEvent* event)
{
    // Glyphs are drawn before the first paint shows the buttons.
    drawListGlyphs();
    TWallpaper::paintEvent(event);
}

void TDesktop::recaption()
{
    properties_->setText(l10n::text("Properties", "Propriétés"));
    shortcut_->setText(l10n::text("Shortcut", "Raccourci"));
    deleteShortcut_->setText(l10n::text("Delete Shortcut", "Détruire raccourci"));
    for (TListPanel* panel : panels_)
        panel->recaption();
    // A list button keeps a caption the user gave it; a designed caption follows the language.
    for (const DesktopList& list : desktopLists())
        if (TTransparentButton* b = button(QString::fromLatin1(list.button)))
            if (b->Caption() == list.buttonCaption.in(l10n::English) || b->Caption() == list.buttonCaption.in(l10n::French))
                b->setCaption(list.buttonCaption());
    // Only open tables are retitled and refreshed; a closed list gets its titles when openList
    // runs.
    for (int i = 0; i < int(tables_.size()); ++i)
        if (tables_[std::size_t(i)] && tables_[std::size_t(i)]->isOpen()) {
            showColumnTitles(i);
            tables_[std::size_t(i)]->refresh(); // the account type words follow the language
        }
}

// --- lists -----------------------------------------------------------------------------------

void TDesktop::toggleList(int index)
{
    // An empty right code means the list needs no right. A user without the right gets nothing,
    // silently, and nothing is marked changed.
    const DesktopList& list = desktopLists()[std::size_t(index)];
    if (*list.rightCode && !services_.mayStart(list.rightCode))
        return;
    if (panels_[std::size_t(index)]->isOpen())
        closeList(index);
    else
        openList(index);
    markChanged();
}

// Returns whether the panel was opened. The notes panel needs no table. A grid list needs a
// company folder; without one the panel is left as it was and false is returned.
bool TDesktop::openList(int index)
{
    TListPanel* panel = panels_[std::size_t(index)];
    if (index == ThingsToDo) {
        panel->setOpen(true);
        return true;
    }
    const std::filesystem::path folder = services_.companyFolder();
    if (folder.empty())
        return false;
    // Each dataset refers to company_, so all of them are dropped before the database is replaced
    // for a new company folder.
    if (!company_ || company_->path() != folder) {
        for (auto& table : tables_)
            table.reset();
        company_ = std::make_unique<db::Database>(owner_, folder);
        company_->open();
    }
    auto& table = tables_[std::size_t(index)];
    const DesktopList& list = desktopLists()[std::size_t(index)];
    // The dataset and its data source are made once per list and then reused each time the list is
    // opened.
    if (!table) {
        table = std::make_unique<db::Dataset>(*company_);
        table->setTableName(list.table);
        if (index == Accounts) {
            // Accounts get a calculated glm_type_desc, filled for each row from Glm_type in the
            // language in force when the row is computed.
            table->addCalculatedField({"glm_type_desc", db::FieldType::String, 20, false, db::FieldKind::Calculated});
            table->onCalcFields = [](db::Dataset& accounts) {
                const QString type = QString::fromStdString(accounts["Glm_type"].asText());
                accounts["glm_type_desc"].setAsText(accountTypeWord(type, l10n::currentLanguage()).toStdString());
            };
        }
        sources_[std::size_t(index)] = std::make_unique<db::DataSource>(table.get());
    }
    // The table must be open and attached before widths are shown, since columnSection finds
    // nothing while the table is closed or the grid has no model.
    table->open();
    panel->grid()->setDataSource(sources_[std::size_t(index)].get());
    showColumnTitles(index);
    showColumnWidths(index);
    panel->setOpen(true);
    return true;
}

void TDesktop::showColumnTitles(int index)
{
    std::vector<kit::TTamborelDBGrid::Column> columns;
    for (const ListColumn& column : desktopLists()[std::size_t(index)].columns)
        columns.push_back({QString::fromLatin1(column.field), column.title(), 0});
    // Every column is given width 0 here; showColumnWidths sets the kept widths afterwards.
    panels_[std::size_t(index)]->grid()->setColumns(columns);
}

// The header section of a list's field, or -1 while its table is closed.
int TDesktop::columnSection(int index, const QString& field) const
{
    // The section is the field's position among the dataset's fields, which the header sections
    // follow. A field the dataset lacks also gives -1.
    const db::Dataset* table = tables_[std::size_t(index)].get();
    if (!table || !table->isOpen() || !panels_[std::size_t(index)]->grid()->model())
        return -1;
    const db::Field* found = table->findField(field.toStdString());
    for (int section = 0; found && section < int(table->fields().size()); ++section)
        if (table->fields()[std::size_t(section)].get() == found)
            return section;
    return -1;
}

std::vector<ColumnState> TDesktop::columnWidths(int index) const
{
    std::vector<ColumnState> columns;
    const QHeaderView* header = panels_[std::size_t(index)]->grid()->horizontalHeader();
    for (const ListColumn& column : desktopLists()[std::size_t(index)].columns) {
        const QString field = QString::fromLatin1(column.field);
        // An open table gives the header's present width, and a closed one the width kept when it
        // was last closed. A field found in neither stays at 0.
        int width = 0;
        if (const int section = columnSection(index, field); section >= 0)
            width = header->sectionSize(section);
        else
            for (const ColumnState& kept : keptWidths_[std::size_t(index)])
                if (kept.field == field)
                    width = kept.width;
        columns.push_back({field, width});
    }
    return columns;
}

// The widths kept with the desktop, once the list's table is open.
void TDesktop::showColumnWidths(int index)
{
    QHeaderView* header = panels_[std::size_t(index)]->grid()->horizontalHeader();
    // Widths of 0 are skipped, leaving the header's own width, and fields that are not found are
    // ignored.
    for (const ColumnState& column : keptWidths_[std::size_t(index)])
        if (const int section = columnSection(index, column.field); section >= 0 && column.width > 0)
            header->resizeSection(section, column.width);
}

void TDesktop::closeList(int index)
{
    // Widths are saved before the table closes, since columnSection reads them only from an open
    // table.
    if (index < ThingsToDo && tables_[std::size_t(index)] && tables_[std::size_t(index)]->isOpen())
        keptWidths_[std::size_t(index)] = columnWidths(index);
    panels_[std::size_t(index)]->setOpen(false);
    // The notes panel has no table and is only hidden.
    if (index < ThingsToDo && tables_[std::size_t(index)])
        tables_[std::size_t(index)]->close();
}

void TDesktop::companyChanged()
{
    // Each grid list drops its table and source and is opened again if its panel was open. A panel
    // that cannot be reopened for want of a company folder is closed.
    for (int i = 0; i < ThingsToDo; ++i) {
        const bool open = panels_[std::size_t(i)]->isOpen();
        if (tables_[std::size_t(i)])
            tables_[std::size_t(i)]->close();
        panels_[std::size_t(i)]->grid()->setDataSource(nullptr);
        tables_[std::size_t(i)].reset();
        sources_[std::size_t(i)].reset();
        if (open && !openList(i))
            panels_[std::size_t(i)]->setOpen(false);
    }
    company_.reset();
}

void TDesktop::enlargePanel(int index)
{
    TListPanel* panel = panels_[std::size_t(index)];
    // Grows by 23/20 in width and 5/4 in height: 400 x 300 becomes 460 x 375.
    panel->resizeTo(enlarged(panel->size()), true);
    markChanged();
}

void TDesktop::reducePanel(int index)
{
    TListPanel* panel = panels_[std::size_t(index)];
    // Shrinks by the inverse factors: 460 x 375 becomes 400 x 300.
    panel->resizeTo(reduced(panel->size()), true);
    markChanged();
}

void TDesktop::gridMouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    db::Dataset* table = tables_[std::size_t(index)].get();
    // Only a left press on an open table that has rows starts a drag.
    if (button != Qt::LeftButton || !table || !table->isOpen() || table->isEmpty())
        return;
    const DesktopList& list = desktopLists()[std::size_t(index)];
    QString text;
    // Without Ctrl, the current row's drag fields are taken, each on its own line, so a client row
    // gives ten lines.
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        for (const char* field : list.dragFields)
            text += QString::fromStdString((*table)[field].asText()) + QLatin1Char('\n');
    } else {
        // Every row, one line each, read in one pass over the table in its key order.
        db::Dataset rows(*company_);
        // A separate dataset over the same table does the reading, so the grid's dataset is not
        // walked row by row. Values are tab-separated, one row per line.
        rows.setTableName(list.table);
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList values;
            for (const char* field : list.dragFields)
                values << QString::fromStdString(rows[field].asText());
            text += values.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
        rows.close();
        // The grid's table is sent back to its first row after the copy.
        table->first();
    }
    startDrag(panels_[std::size_t(index)]->grid(), text);
}

void TDesktop::gridInsert(int index)
{
    // Starts the list's maintenance option by its code plus S, as a shortcut would, then refreshes
    // the open table to show what was added.
    services_.runOption(QString::fromLatin1(desktopLists()[std::size_t(index)].maintenanceCode) + QLatin1Char('S'));
    if (db::Dataset* table = tables_[std::size_t(index)].get(); table && table->isOpen())
        table->refresh();
}

void TDesktop::startDrag(QWidget* source, const QString& text)
{
    // The hidden editor keeps the dragged text as well.
    olelines_->setPlainText(text);
    kit::dragText(source, text);
}

bool TDesktop::eventFilter(QObject* watched, QEvent* event)
{
    // Insert in any of the four grids is consumed and starts that list's maintenance option.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        for (int i = 0; i < ThingsToDo; ++i)
            if (watched == panels_[std::size_t(i)]->grid()) {
                ui::guarded([&] { gridInsert(i); });
                return true;
            }
    }
    QTextEdit* notes = panels_[ThingsToDo]->notes();
    // A Ctrl+left press in the notes drags their whole text, and the press is still passed on.
    if (event->type() == QEvent::MouseButtonPress && watched == notes->viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ControlModifier))
        startDrag(notes, notes->toPlainText());
    return TWallpaper::eventFilter(watched, event);
}

void TDesktop::contextMenuEvent(QContextMenuEvent* event)
{
    // Recording the desktop itself makes Properties open the wallpaper picture choice.
    TTransparentButton::setPopupComponent(popup_, this);
    popup_->popup(event->globalPos());
}

// --- shortcuts and properties ----------------------------------------------------------------

void TDesktop::Shortcut1Click()
{
    // The first option is preselected. A cancel, or no choice, leaves the desktop untouched.
    TShortcutDlg dialog(window());
    dialog.setOptions(services_.shortcutOptions());
    dialog.choose(0);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen() < 0)
        return;
    const ShortcutOption& option = dialog.options()[std::size_t(dialog.chosen())];
    // An empty code means the user lacked the option's right when the list was built, and the
    // right is checked again here.
    if (option.code.empty() || !services_.mayStart(option.code)) {
        ui::showMessage(noAccess());
        return;
    }
    // A shortcut is named by its option code plus S, so each option can have only one shortcut.
    const QString name = QString::fromStdString(option.code) + QLatin1Char('S');
    if (button(name)) {
        ui::showMessage(shortcutExists());
        return;
    }
    TTransparentButton* shortcut = makeButton(name);
    shortcut->setGlyph(shortcutGlyph(services_.programFolder));
    shortcut->setCaption(option.name);
    // New shortcuts appear at (296, 256) with an 89 x 89 size.
    shortcut->setGeometry(296, 256, 89, 89);
    shortcut->show();
    markChanged();
}

void TDesktop::Properties1Click(QObject* component)
{
    // A component that is not a button does nothing, unless it is the desktop, which opens the
    // picture choice.
    auto* target = qobject_cast<TTransparentButton*>(component);
    if (!target) {
        if (component == this)
            Changeproperties1Click();
        return;
    }
    // Glyphs are drawn first so that a list button shows its own in the dialog.
    drawListGlyphs();
    TPropertiesDlg dialog(services_.programFolder, window());
    QString option = target->objectName();
    // A shortcut's trailing S is removed so the dialog gets the option code; list button names are
    // passed as they are.
    if (listIndexOfButton(option) < 0 && option.endsWith(QLatin1Char('S')))
        option.chop(1);
    dialog.setButton(target->Glyph(), target->Caption(), option);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Accepting counts as a change even when nothing was edited or the icon fails to load.
    markChanged();
    // The caption is cut to maxCaption characters.
    target->setCaption(db::cutToCharacters(dialog.caption(), limits::maxCaption));
    if (dialog.iconChanged()) {
        const QImage glyph(dialog.iconFile());
        // An icon that does not load, or has a side above maxGlyphSide, is refused with a message
        // and the old glyph is kept.
        if (glyph.isNull() || glyph.width() > limits::maxGlyphSide || glyph.height() > limits::maxGlyphSide)
            ui::showMessage(cannotLoadImage());
        else
            target->setGlyph(glyph);
    }
}

void TDesktop::Changeproperties1Click()
{
    const QString file = choosePicture(window(), services_.programFolder);
    if (file.isEmpty())
        return;
    // The change is marked before the picture is checked, so a refused picture still counts as
    // one.
    markChanged();
    const QImage picture(file);
    if (!fitsAsPicture(picture)) {
        ui::showMessage(cannotLoadImage());
        return;
    }
    setWallpaper(picture);
}

// The same check as the picture choice, but without a message; returns false when the file is
// refused.
bool TDesktop::loadWallpaper(const QString& file)
{
    const QImage picture(file);
    if (!fitsAsPicture(picture))
        return false;
    setWallpaper(picture);
    return true;
}

void TDesktop::DeleteShortCutClick(QObject* component)
{
    auto* target = qobject_cast<TTransparentButton*>(component);
    // Only the desktop's own buttons can be deleted, list buttons included. A list button's open
    // panel is closed first so its widths are kept.
    if (!target || target->parent() != this)
        return;
    const int list = listIndexOfButton(target->objectName());
    if (list >= 0 && panels_[std::size_t(list)]->isOpen())
        closeList(list);
    delete target;
    markChanged();
}

// --- the kept layout -------------------------------------------------------------------------

ButtonState TDesktop::captureButton(const TTransparentButton& b) const
{
    ButtonState s;
    s.name = b.objectName();
    s.geometry = b.geometry();
    s.caption = b.Caption();
    s.glyph = b.Glyph();
    // isVisibleTo records whether the button would show with the desktop, even while the desktop
    // itself is hidden.
    s.shown = b.isVisibleTo(this);
    s.fontFamily = b.font().family();
    // A font given in points reports a pixel size of -1, so the size actually used is read through
    // QFontInfo.
    s.fontPixelSize = b.font().pixelSize() > 0 ? b.font().pixelSize() : QFontInfo(b.font()).pixelSize();
    s.fontBold = b.font().bold();
    s.fontItalic = b.font().italic();
    s.fontColour = b.palette().color(QPalette::WindowText).rgb();
    s.frameStyle = b.frameStyle();
    s.textAlign = b.textAlign();
    s.wordWrap = b.WordWrap();
    s.showPressed = b.ShowPressed();
    s.movable = b.Movable();
    return s;
}

void TDesktop::applyButton(TTransparentButton& b, const ButtonState& s)
{
    b.setGeometry(s.geometry);
    b.setGlyph(s.glyph);
    b.setCaption(s.caption);
    QFont font(s.fontFamily);
    font.setPixelSize(s.fontPixelSize);
    font.setBold(s.fontBold);
    font.setItalic(s.fontItalic);
    b.setFont(font);
    QPalette colours = b.palette();
    colours.setColor(QPalette::WindowText, QColor(s.fontColour));
    b.setPalette(colours);
    b.setFrameStyle(s.frameStyle);
    b.setTextAlign(s.textAlign);
    b.setWordWrap(s.wordWrap);
    b.setShowPressed(s.showPressed);
    b.setMovable(s.movable);
    // Visibility is set last, once every other property is in place.
    b.setVisible(s.shown);
}

DesktopState TDesktop::capture()
{
    // List glyphs are drawn first so the captured list buttons carry them.
    drawListGlyphs();
    DesktopState state;
    // The wallpaper and the notes are always recorded, the wallpaper even when it has no picture.
    state.wallpaper = WallpaperState{Wallpaper()};
    // Buttons are captured in child order, which is the order they were created.
    for (const TTransparentButton* b : findChildren<TTransparentButton*>(Qt::FindDirectChildrenOnly))
        state.buttons.push_back(captureButton(*b));
    for (const TListPanel* panel : panels_)
        state.panels.push_back({panel->index(), panel->geometry(), panel->isOpen()});
    for (int i = 0; i < ThingsToDo; ++i) {
        // Grids are captured for the four lists only, whether open or closed.
        state.grids.push_back({i, columnWidths(i)});
    }
    state.notes = NotesState{panels_[ThingsToDo]->notes()->toPlainText()};
    return state;
}

void TDesktop::apply(const DesktopState& state)
{
    // Every button, the list buttons too, takes its glyph from the kept layout.
    listGlyphsDrawn_ = true;
    // Every button is removed and rebuilt from the state, so a list button absent from it stays
    // gone.
    qDeleteAll(findChildren<TTransparentButton*>(Qt::FindDirectChildrenOnly));
    for (const ButtonState& s : state.buttons) {
        // Of several buttons with the same name, only the first is kept.
        if (button(s.name))
            continue;
        const int list = listIndexOfButton(s.name);
        // A name that is neither a list button nor a shortcut (ending in S) whose option the user
        // may start is dropped.
        if (list < 0 && !(s.name.endsWith(QLatin1Char('S')) && services_.mayStart(s.name.chopped(1).toStdString())))
            continue;
        applyButton(*makeButton(s.name), s);
    }
    if (state.wallpaper)
        setWallpaper(state.wallpaper->picture);
    for (const PanelState& p : state.panels) {
        // p.index is used as given, so it must lie between 0 and 4.
        TListPanel* panel = panels_[std::size_t(p.index)];
        // Closing first keeps the old widths and closes the table before the new geometry is set.
        closeList(p.index);
        panel->setGeometry(p.geometry);
        panel->layOut();
        const char* right = desktopLists()[std::size_t(p.index)].rightCode;
        // A panel kept as open is reopened only if the user still has its right.
        if (p.open && (!*right || services_.mayStart(right))) {
            try {
                openList(p.index);
            } catch (const std::exception&) {
                closeList(p.index); // the company's table cannot be read: the panel stays closed
            }
        }
    }
    // Kept widths replace the old ones and are shown at once on the grids opened above.
    for (const GridState& g : state.grids) {
        keptWidths_[std::size_t(g.index)] = g.columns;
        showColumnWidths(g.index);
    }
    if (state.notes) {
        // The notes' signals are blocked while their text is set.
        QSignalBlocker quiet(panels_[ThingsToDo]->notes());
        panels_[ThingsToDo]->notes()->setPlainText(state.notes->text);
    }
    recaption();
    // Cleared last, so the layout just applied counts as unchanged.
    changed_ = false;
}

} // namespace tamdesk::launcher::desktop
