#pragma once
// What the form tests of the client, supplier, salesrep and product files and of the invoice entry
// share: a responder that acts when a dialog comes, the answer given to an outside list, a stored
// record by its code, and a picture of a form in the folder that TAMDESK_SNAPSHOT_DIR names.
#include "ActingResponder.h"
#include "ModuleFixture.h"
#include "Typing.h"

#include "ui/WindowShownHook.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <optional>

namespace tamdesk::test {

// While it lives, every outside list that opens chooses the row whose code begins with `code`, or
// is cancelled when `code` is empty.
class ListAnswer {
public:
    explicit ListAnswer(QString code)
        : hook_("PickRowDialog", [code](QWidget* dialog) {
              if (code.isEmpty()) {
                  child<QPushButton>(dialog, "Cancel_btn")->click();
                  return;
              }
              child<QLineEdit>(dialog, "Search_edit")->setText(code);
              child<QPushButton>(dialog, "Ok_btn")->click();
          })
    {
    }
    int timesShown() const { return hook_.timesRun(); }

private:
    ui::WindowShownHook hook_;
};

// Types `text` into the edit named `edit`, showing its page first as a user does: a click on the
// page's tab leaves the field that had the focus, then a click on the edit gives it the focus.
inline void typeShown(QWidget* form, const char* edit, const QString& text)
{
    QWidget* field = child<QWidget>(form, edit);
    for (QTabWidget* pages : form->findChildren<QTabWidget*>())
        for (int page = 0; page < pages->count(); ++page)
            if (pages->widget(page)->isAncestorOf(field) && pages->currentIndex() != page) {
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
                kit::test::settle();
            }
    typeInto(field, text);
}

// The row among `rows` whose `keyField` is `code`.
inline std::optional<RowValues> rowWith(const std::vector<RowValues>& rows, const std::string& keyField,
                                        const std::string& code)
{
    for (const auto& row : rows)
        if (row.at(keyField).toText() == code)
            return row;
    return std::nullopt;
}

// Saves the form's picture as `name`.png when TAMDESK_SNAPSHOT_DIR names a folder.
inline void snapshot(QWidget* form, const QString& name)
{
    if (const char* folder = std::getenv("TAMDESK_SNAPSHOT_DIR"))
        form->grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace tamdesk::test
