// The module form's registry of captions: every kind of text it knows follows a language switch,
// and a widget registered again shows only its newer text.
#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBGrid.h"

#include "CompanyTable.h"
#include "GuiApp.h"

#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>

namespace tamdesk::kit {
namespace {

// Each test gets a fresh module and form, built with English current so every registration starts
// from English texts.
class CaptionRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::guiApp();
        l10n::LanguageManager::instance().setCurrent(l10n::English);
        // The form is made by the module, which holds it; the fixture keeps only a pointer.
        form = &module.createForm<TModuleForm>(module);
    }
    // Tests switch to French, so English is restored for whatever test runs next.
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }

    ModuleInstance module{TLinkSection{}};
    TModuleForm* form = nullptr;
};

TEST_F(CaptionRegistry, EveryKindOfTextFollowsTheLanguage)
{
    auto* label = new QLabel(form);
    auto* button = new QPushButton(form);
    auto* check = new QCheckBox(form);
    auto* group = new QGroupBox(form);
    auto* memo = new QPlainTextEdit(form);
    auto* pages = new QTabWidget(form);
    // Made without a parent; addTab gives it the tab widget as parent.
    auto* page = new QWidget;
    pages->addTab(page, {});
    auto* action = new QAction(form);
    auto* list = new QTableWidget(0, 2, form);
    auto* box = new QComboBox(form);
    // Two blank items give items() rows to fill, and the current index of 1 lets the test see that
    // the chosen item's shown text changes with it.
    box->addItems({{}, {}});
    box->setCurrentIndex(1);
    int period = 3;

    form->formCaption({"Accounts", "Comptes"});
    form->caption(label, {"Name", "Nom"});
    form->caption(button, {"Exit", "Quitter"});
    form->caption(check, {"Print", "Imprimer"});
    form->caption(group, {"Budget", "Budget prévu"});
    form->caption(memo, {"This program posts.", "Ce programme reporte."});
    form->caption(page, {"General", "Général"});
    form->caption(action, {"Cheques", "Chèques"});
    form->hint(button, {"Leave", "Sortir"});
    form->headings(list, {{"Report", "Rapport"}, {"Orientation", "Orientation"}});
    form->items(box, {{"All", "Tous"}, {"Assets", "Actif"}});
    // A second registration of the label replaces "Name": the cases expect "Period 3". The
    // function is called each time captions are applied, reading period by reference.
    form->caption(label, [&period] { return l10n::text("Period %1", "Période %1").arg(period); });

    using Read = std::function<QString()>;
    const struct {
        const char* kind;
        Read read;
        const char* en;
        const char* fr;
    } cases[] = {
        {"window", [&] { return form->windowTitle(); }, "Accounts", "Comptes"},
        {"label made afresh", [&] { return label->text(); }, "Period 3", "Période 3"},
        {"button", [&] { return button->text(); }, "Exit", "Quitter"},
        {"check box", [&] { return check->text(); }, "Print", "Imprimer"},
        {"group box", [&] { return group->title(); }, "Budget", "Budget prévu"},
        {"memo", [&] { return memo->toPlainText(); }, "This program posts.", "Ce programme reporte."},
        {"page", [&] { return pages->tabText(0); }, "General", "Général"},
        {"menu command", [&] { return action->text(); }, "Cheques", "Chèques"},
        {"hint", [&] { return button->toolTip(); }, "Leave", "Sortir"},
        {"list heading", [&] { return list->horizontalHeaderItem(0)->text(); }, "Report", "Rapport"},
        {"combo item", [&] { return box->itemText(1); }, "Assets", "Actif"},
        {"chosen item", [&] { return box->currentText(); }, "Assets", "Actif"},
    };
    // Going back to French after English shows that texts are set again on every switch, not only
    // the first time.
    for (int language : {l10n::French, l10n::English, l10n::French}) {
        l10n::LanguageManager::instance().setCurrent(language);
        for (const auto& c : cases)
            EXPECT_EQ(c.read(), QString::fromUtf8(language == l10n::English ? c.en : c.fr)) << c.kind;
    }
    // Changing period alone shows nothing new until applyCaptions calls the registered function
    // again; French is still current from the last pass, hence "Période 4".
    period = 4;
    form->applyCaptions();
    EXPECT_EQ(label->text(), "Période 4");
}

// A data grid's columns follow the language with their fields, order and widths; a second
// registration replaces the first.
TEST_F(CaptionRegistry, ADataGridShowsItsColumnsWithTheirHeadingsInTheLanguage)
{
    // A fresh database whose client table holds the one record C1.
    test::CompanyTable company;
    db::Dataset clients{*company.db};
    clients.setTableName("cli");
    clients.open();
    db::DataSource source{&clients};
    auto* grid = new TTamborelDBGrid(form);
    grid->setDataSource(&source);
    // The second headings call replaces this one: only Balance and Client show, in that order,
    // though Cli_code was registered first here; 12 is the balance column's width.
    form->headings(grid, {{"Cli_code", {"Code", "Code"}}});
    form->headings(grid, {{"Cli_current_bal", {"Balance", "Solde"}, 12}, {"Cli_code", {"Client", "Client"}}});
    // Walks the header in visual order, maps each position to its logical section and skips hidden
    // columns, so both the order and the set of shown columns are checked.
    const auto shown = [grid] {
        QStringList titles;
        QHeaderView* header = grid->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int section = header->logicalIndex(visual); !grid->isColumnHidden(section))
                titles << grid->model()->headerData(section, Qt::Horizontal).toString();
        return titles;
    };
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    EXPECT_EQ(shown(), (QStringList{"Solde", "Client"}));
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    EXPECT_EQ(shown(), (QStringList{"Balance", "Client"}));
    // The grid belongs to the form, which outlives source and clients; detaching it keeps the grid
    // from holding a source that is destroyed at the end of the test.
    grid->setDataSource(nullptr);
}

} // namespace
} // namespace tamdesk::kit
