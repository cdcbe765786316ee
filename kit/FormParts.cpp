/*
 * Builds the named widgets and button rows that module forms share, handing each new widget to a
 * layout, which gives it its parent once the layout is installed. Captions and hints are given
 * through TModuleForm with two-language texts rather than set directly, and button actions run
 * through ui::guarded so that an error they raise is shown rather than left to escape the slot.
 */
#include "kit/FormParts.h"

#include "kit/ButtonCaptions.h"
#include "kit/DBNavigator.h"
#include "kit/ModuleForm.h"
#include "kit/TTamborelDBEdit.h"

#include "db/Dataset.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Guard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>

namespace tamdesk::kit {

QTabWidget* addPageControl(QBoxLayout* layout)
{
    auto* pages = new QTabWidget;
    pages->setObjectName("PageControl1");
    layout->addWidget(pages);
    return pages;
}

QWidget* addTabSheet(QTabWidget* pages)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(pages->count() + 1));
    pages->addTab(page, {});
    return page;
}

MaintenanceBar addMaintenanceBar(TModuleForm& form, QBoxLayout* layout, db::DataSource* source, bool withHelp,
                                 l10n::Text printHint)
{
    // Help starts as nullptr and is made only when `withHelp`; the row layout is returned so a
    // module can add its own buttons to it.
    MaintenanceBar bar{new TDBNavigator, new QPushButton, new QPushButton, nullptr, new QHBoxLayout};
    bar.navigator->setObjectName("DBNavigator1");
    bar.navigator->setDataSource(source);
    bar.print->setObjectName("Print_btn");
    bar.exit->setObjectName("Exit_btn");
    // Tag 13 is the mark HeaderLines::skipsFieldChecks looks for on the focused widget.
    bar.exit->setProperty("tag", 13);
    for (QWidget* widget : std::initializer_list<QWidget*>{bar.navigator, bar.print, bar.exit})
        bar.row->addWidget(widget);
    if (withHelp) {
        bar.help = new QPushButton;
        bar.help->setObjectName("Help_btn");
        bar.help->setProperty("tag", 13);
        bar.row->addWidget(bar.help);
    }
    layout->addLayout(bar.row);
    layout->addWidget(newStatusBar());
    form.hint(bar.print, printHint);
    form.setPrintScreenButton(bar.print);
    form.caption(bar.exit, exitCaption);
    if (bar.help) {
        form.caption(bar.help, helpCaption);
        form.setHelpButton(bar.help);
    }
    return bar;
}

ExitAndHelp addExitAndHelp(TModuleForm& form, QBoxLayout* row, std::function<void()> exit)
{
    ExitAndHelp buttons{new QPushButton, new QPushButton};
    buttons.exit->setObjectName("Exit_btn");
    buttons.help->setObjectName("Help_btn");
    row->addWidget(buttons.exit);
    row->addWidget(buttons.help);
    form.caption(buttons.exit, exitCaption);
    form.caption(buttons.help, helpCaption);
    form.setHelpButton(buttons.help);
    // The form is the connection's context, so the slot goes away with the form; `exit` is moved
    // into the lambda and lives as long as the connection.
    QObject::connect(buttons.exit, &QPushButton::clicked, &form, [exit = std::move(exit)] { ui::guarded(exit); });
    return buttons;
}

ProcedureBar addProcedureBar(TModuleForm& form, QBoxLayout* layout, l10n::Text proceedCaption,
                             std::function<void()> proceed, std::function<void()> exit, l10n::Text printHint)
{
    auto* row = new QHBoxLayout;
    ProcedureBar bar{new QPushButton, new QPushButton, nullptr, nullptr};
    bar.print->setObjectName("SpeedButton1");
    bar.proceed->setObjectName("Button1");
    row->addWidget(bar.print);
    row->addStretch(1);
    row->addWidget(bar.proceed);
    // Added after the stretch, Exit and Help sit at the right beside the procedure's button.
    const ExitAndHelp exitAndHelp = addExitAndHelp(form, row, std::move(exit));
    bar.exit = exitAndHelp.exit;
    bar.help = exitAndHelp.help;
    layout->addLayout(row);
    layout->addWidget(newStatusBar());
    form.caption(bar.print, {"Print", "Imprimer"});
    form.hint(bar.print, printHint);
    form.setPrintScreenButton(bar.print);
    form.caption(bar.proceed, proceedCaption);
    QObject::connect(bar.proceed, &QPushButton::clicked, &form, [proceed = std::move(proceed)] { ui::guarded(proceed); });
    return bar;
}

void setMaintenanceHints(TDBNavigator& navigator, const char* editHintEn, const char* editHintFr)
{
    // Nine texts, in the navigator's button order from First to Cancel; Refresh gets none, as it
    // is hidden below.
    navigator.setHints({
        l10n::text("Begining of file", "Début du fichier"),
        l10n::text("Previous record", "Fiche précédente"),
        l10n::text("Next record", "Fiche suivante"),
        l10n::text("End of file", "Fin du fichier"),
        l10n::text("Insert a new record", "Insérer une fiche"),
        l10n::text("Delete the current record", "Supprimer la fiche courante"),
        l10n::text(editHintEn, editHintFr),
        l10n::text("Accept changes", "Accepter les modifications"),
        l10n::text("Cancel changes", "Annuler les modifications"),
    });
    navigator.button(TDBNavigator::Button::Refresh)->hide();
}

QStatusBar* newStatusBar()
{
    auto* bar = new QStatusBar;
    bar->setObjectName("StatusBar1");
    // Three labels with a stretch factor of 1 each share the bar's width equally; the first two
    // start empty.
    for (const char* text : {"", "", "Version "})
        bar->addWidget(new QLabel(text), 1);
    return bar;
}

TTamborelDBEdit* addFieldEdit(QFormLayout* layout, const char* name, db::DataSource* source, const char* field,
                                   int maxLength)
{
    auto* edit = new TTamborelDBEdit;
    edit->setObjectName(name);
    // A length of 0 or less leaves the edit's default maximum.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setDataSource(source);
    edit->setDataField(field);
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("Label_") + name);
    // The buddy lets the label's shortcut put the focus on the edit.
    label->setBuddy(edit);
    layout->addRow(label, edit);
    return edit;
}

QLabel* labelOf(const QWidget* parent, const char* name)
{
    // Finds the label by the name addFieldEdit gave it; returns nullptr when `parent` holds no
    // such label.
    return parent->findChild<QLabel*>(QStringLiteral("Label_") + name);
}

namespace {
class DoubleClickAction : public QObject {
public:
    // Parented to the edit, the filter is deleted along with it.
    DoubleClickAction(QWidget* edit, std::function<bool()> action) : QObject(edit), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The action runs only for a double-click; its result decides whether the event is
        // swallowed (true) or still reaches the edit.
        return event->type() == QEvent::MouseButtonDblClick && action_();
    }

private:
    std::function<bool()> action_;
};
} // namespace

QTableWidget* newListGrid(const char* name, int columns)
{
    auto* grid = new QTableWidget(0, columns);
    grid->setObjectName(name);
    // NoEditTriggers keeps the cells from opening an editor, which is what makes the grid
    // read-only.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void addOkCancelRow(QBoxLayout* layout, QDialog* dialog)
{
    const l10n::Language& language = l10n::LanguageManager::instance().currentLanguage();
    auto* ok = new QPushButton(language.caption(l10n::MsgButton::Ok));
    ok->setObjectName("Ok_btn");
    ok->setDefault(true);
    auto* cancel = new QPushButton(language.caption(l10n::MsgButton::Cancel));
    cancel->setObjectName("Cancel_btn");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Only OK goes through the guard, since accept may raise a refusal; Cancel is wired straight
    // to reject.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { ui::guarded([dialog] { dialog->accept(); }); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void cancelEditing(db::Dataset& table)
{
    if (table.isEditing())
        table.cancel();
}

void keepOutOfTyping(QAbstractButton* button)
{
    // Click focus drops Tab focus, so isTabStop in the focus walk passes the button over as well.
    button->setFocusPolicy(Qt::ClickFocus);
}

void clickOnDoubleClick(QWidget* edit, QAbstractButton* button)
{
    edit->installEventFilter(new DoubleClickAction(edit, [button] {
        // A disabled button lets the double-click through to the edit as usual; a click swallows
        // it.
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }));
}

void onDoubleClick(QWidget* edit, std::function<void()> action)
{
    edit->installEventFilter(new DoubleClickAction(edit, [action = std::move(action)] {
        ui::guarded(action);
        // Always false, so the edit still gets its double-click after the action.
        return false;
    }));
}

} // namespace tamdesk::kit
