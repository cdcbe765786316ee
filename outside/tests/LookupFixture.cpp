/*
 * Backs the lookup tests. It builds a data root holding company 1 and fills the link with that
 * company's details. Helpers add or clear table rows and fetch entry points from the built
 * libraries. PickScript hooks the pick-a-row dialog: each time it shows, the hook types, records
 * what the dialog shows, presses keys, and finally cancels, so a modal lookup call made by a test
 * always returns.
 */
#include "LookupFixture.h"

#include "kit/ModuleLoader.h"
#include "GuiApp.h"

#include "db/Database.h"
#include "db/Owner.h"

#include "DataRoot.h"
#include "TableRows.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <dlfcn.h>

namespace tamdesk::outside::test {

void LookupFixture::SetUp()
{
    // The Qt application must exist before any dialog or widget is made by a lookup.
    kit::test::guiApp();
    tamdesk::test::createDataRoot(dataRoot(), {"--company", "1", "--name", "Test company"});
    link.Link_company = "1";
    link.Link_company_name = "Test company";
    link.Link_data_dir = dataRoot().string();
    // Language 10 is the one in which the tests' messages come out in English, as
    // periodMovedMessage().in(10) shows.
    link.Link_language = 10;
}

void LookupFixture::insertRow(const std::filesystem::path& folder, const std::string& table, const FieldValues& values)
{
    tamdesk::test::insertRow(folder, table, values);
}

// The table is cleared under its write lock on a connection of its own, made by a fresh owner.
void LookupFixture::emptyTable(const std::filesystem::path& folder, const std::string& table)
{
    db::Owner owner;
    db::Database database(owner, folder);
    database.open();
    database.lockTableWrite(table);
    database.catalogue().empty(table);
    database.unlockTableWrite(table);
}

// Loads the library "<library>.so" from the program folder, for example rnquiv.so for "rnquiv".
// RTLD_NOW resolves all of its symbols at once, so a broken dependency fails here rather than at
// the first call. RTLD_LOCAL keeps its exports out of the global symbol scope.
void* LookupFixture::symbol(const char* library, const char* name)
{
    const auto file = kit::ModuleLoader::programFolder() / (std::string(library) + ".so");
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A failed load is recorded but the test goes on; dlerror is read only when the check fails. A
    // null result from this function then comes back from entry() as a null function pointer.
    EXPECT_NE(handle, nullptr) << ::dlerror();
    void* found = handle ? ::dlsym(handle, name) : nullptr;
    EXPECT_NE(found, nullptr) << library << " exports no " << name;
    return found;
}

// search and keys are copied into the hook's callback because the constructor's parameters are
// gone by the time a dialog shows. The callback runs each time a window named PickRowDialog is
// shown while this object lives.
PickScript::PickScript(QString search, std::vector<Qt::Key> keys)
    : hook_(std::make_unique<ui::WindowShownHook>("PickRowDialog", [this, search, keys](QWidget* dialog) {
          caption = dialog->windowTitle();
          auto* edit = dialog->findChild<QLineEdit*>("Search_edit");
          auto* grid = dialog->findChild<QTableView*>("Rows_grid");
          auto* ok = dialog->findChild<QAbstractButton*>("Ok_btn");
          auto* cancel = dialog->findChild<QAbstractButton*>("Cancel_btn");
          // Without all four controls the script cannot drive the dialog, so it records a failure
          // and closes the dialog to let the blocked call return.
          if (!edit || !grid || !ok || !cancel) {
              ADD_FAILURE() << "the pick-a-row dialog lacks a control";
              dialog->close();
              return;
          }
          // The search text is typed before the grid is read, so firstColumn holds only the rows
          // left after filtering.
          QTest::keyClicks(edit, search);
          const QAbstractItemModel* rows = grid->model();
          firstHeader = rows->headerData(0, Qt::Horizontal).toString();
          for (int row = 0; row < rows->rowCount(); ++row)
              firstColumn << rows->index(row, 0).data().toString();
          // okEnabled reflects the state after typing but before any key is pressed.
          okEnabled = ok->isEnabled();
          // A key such as Return may accept the dialog and close it. Later keys are then skipped
          // instead of going to a hidden edit.
          for (const Qt::Key key : keys)
              if (dialog->isVisible())
                  QTest::keyClick(edit, key);
          // Cancel is the last resort that ends a dialog the keys left open.
          if (dialog->isVisible())
              QTest::mouseClick(cancel, Qt::LeftButton);
      }))
{
}

} // namespace tamdesk::outside::test
