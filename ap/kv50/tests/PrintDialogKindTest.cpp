// The "Display Print Dialog box" check box asks one dialog in every printing module: the cheque
// run and the list of suppliers ask, for the same state of the box, what the aging asks, and so
// does the aging's print that its range then stops. Every dialog is declined, so nothing prints
// and nothing is posted.
#include "LedgerFixture.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeTables.h"

#include "kit/core/LockWait.h"
#include "preview/Printing.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "ui/DialogResponder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;
using gl::test::money;
using Kind = ui::DialogRequest::Kind;

class PrintDialogKindTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        // A declined printer dialog still prints (the aging goes on), so only a machine without
        // printers can decline everything safely.
        if (!report::printerNames().isEmpty())
            GTEST_SKIP() << "these cases decline every dialog on a machine without printers";
        int invoice = 0;
        for (const char* code : {"NORTH", "SOUTH"}) {
            insertRow(company(), "sup",
                      {{"Sup_code", code}, {"Sup_name", std::string(code) + " Supply"},
                       {"Sup_current_bal", money("100.00")}});
            insertRow(company(), "cap",
                      {{"Cap_supplier", code}, {"Cap_invoice", "A" + std::to_string(++invoice)}, {"Cap_ref", "1"},
                       {"Cap_date", db::Date(2026, 3, 1)}, {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 3, 20)},
                       {"Cap_amount", money("100.00")}});
        }
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        cheques::createChequeTablesIfMissing(books);
        kitcore::ScriptedLockWait wait;
        cheques::buildChequeList(books, {db::Date(2026, 3, 10), db::Date(2026, 3, 31), "", "", 10}, wait);
    }

    // The first dialog that Print asks in a module with the box as given, after `select`.
    std::optional<Kind> firstDialog(const char* code, bool boxTicked, const std::function<void(QWidget*)>& select)
    {
        ui::ScriptedResponder responder; // declines whatever is asked
        const std::string formName = "T" + std::string(code) + "_frm";
        runMaintenanceForm(code, formName.c_str(), [&](QWidget* form) {
            child<QCheckBox>(form, "PrintDialog")->setChecked(boxTicked);
            select(form);
            child<QPushButton>(form, "Button1")->click();
        });
        if (responder.requests().empty())
            return std::nullopt;
        return responder.requests().front().kind;
    }
};

TEST_F(PrintDialogKindTest, TheChequeRunAndTheSupplierListAskWhatTheAgingAsks)
{
    const auto nothing = [](QWidget*) {};
    const auto rangeWrongWayRound = [](QWidget* form) {
        typeInto(child<QLineEdit>(form, "FromSupplier"), "SOUTH");
        typeInto(child<QLineEdit>(form, "ToSupplier"), "NORTH");
    };
    const auto firstCheque = [](QWidget* form) { typeInto(child<QLineEdit>(form, "Cheque_number"), "100"); };
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "box ticked" : "box cleared");
        const std::optional<Kind> aging = firstDialog("kv46", ticked, nothing);
        ASSERT_TRUE(aging.has_value());
        EXPECT_EQ(firstDialog("kv42", ticked, nothing), aging) << "list of suppliers";
        EXPECT_EQ(firstDialog("kv50", ticked, firstCheque), aging) << "cheque run";
        if (ticked) { // the aging asks before it finds the range the wrong way round
            EXPECT_EQ(firstDialog("kv46", ticked, rangeWrongWayRound), aging) << "aging stopped by its range";
        }
    }
}

} // namespace
} // namespace tamdesk::ap::test
