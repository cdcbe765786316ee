// Every data-aware control of the kit shows what its field holds at every moment: a value set by
// code, even over what the user typed and has not yet stored, and a value a rule rewrites as the
// control stores it. A record held by another workstation is asked about as the user changes it.
#include "kit/TDBCheckBox.h"
#include "kit/TDBComboBox.h"
#include "kit/TDBMemo.h"
#include "kit/TTamborelDBEdit.h"

#include "GuiApp.h"
#include "RecordHolderProcess.h"
#include "SqliteCommand.h"
#include "TempDir.h"
#include "Typing.h"

#include "db/Database.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// What the control shows (as text) and what the table then holds (as the sqlite3 command prints it).
struct Outcome {
    const char* shown;
    const char* stored;
};

// One kind of control: how it is bound, what it shows, how the user changes it, and a value and a
// rule for its field, with the outcome of each.
struct ControlCase {
    const char* name;
    const char* field;
    std::function<QWidget*(db::DataSource&, const char* field)> make;
    std::function<QString(QWidget*)> shown;
    std::function<void(QWidget*)> userChanges;
    Outcome byUser;
    db::Value byCode;
    Outcome ofCode;
    std::function<void(db::Field&)> rule; // the field's OnChange
    Outcome ofRule;
    int refusalsTold; // of a change the field refuses: once, or at each key where it stores as typed
};

void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

template <typename Control>
QWidget* bound(db::DataSource& source, const char* field)
{
    auto* control = new Control;
    control->setDataSource(&source);
    control->setDataField(field);
    return control;
}

// A text rule: what is stored is upper-cased.
void upperCased(db::Field& field)
{
    const QString upper = QString::fromStdString(field.asText()).toUpper();
    if (upper.toStdString() != field.asText())
        field.setAsText(upper.toStdString());
}

// The user types "typed" over the whole text of the control.
void typeOver(QWidget* control)
{
    kit::test::typeInto(control, "");
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->lineEdit()->selectAll();
    kit::test::typeKeys("typed");
}

const ControlCase controlCases[] = {
    {"Edit", "Name", bound<TTamborelDBEdit>, [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }, typeOver,
     {"typed", "typed"}, db::Value("By code"), {"By code", "By code"}, upperCased, {"TYPED", "TYPED"}, 1},
    {"ComboBox", "Name", bound<TDBComboBox>, [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); },
     typeOver, {"typed", "typed"}, db::Value("By code"), {"By code", "By code"}, upperCased, {"TYPED", "TYPED"}, 5},
    {"Memo", "Note", bound<TDBMemo>, [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
     typeOver, {"typed", "typed"}, db::Value("By code"), {"By code", "By code"}, upperCased, {"TYPED", "TYPED"}, 1},
    {"CheckBox", "Taxed", bound<TDBCheckBox>,
     [](QWidget* w) { return QString(static_cast<QCheckBox*>(w)->isChecked() ? "ticked" : "unticked"); },
     [](QWidget* w) {
         kit::test::showWindow(w);
         QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
         kit::test::settle();
     },
     {"ticked", "1"}, db::Value(false), {"unticked", "0"},
     [](db::Field& field) { // a tick is refused: the flag goes back to False
         if (field.asBoolean())
             field.setAsBoolean(false);
     },
     {"unticked", "0"}, 1},
};

// One row, "C1" "Alpha" with a note and the flag False, in a table of one field of each kind the
// controls show; the control under test beside a plain edit that takes the focus from it.
class DataAwareControl : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override
    {
        db::Database::create(folder_);
        database_ = std::make_unique<db::Database>(owner_, folder_);
        database_->open();
        database_->catalogue().create({"item",
                                       {{"Code", db::FieldType::String, 10, true},
                                        {"Name", db::FieldType::String, 40},
                                        {"Note", db::FieldType::Memo, 240},
                                        {"Taxed", db::FieldType::Logical}},
                                       {"Code"},
                                       {}});
        db::Table(*database_, "item").insert({"C1", "Alpha", "First note", false});
        items_ = std::make_unique<db::Dataset>(*database_);
        items_->setTableName("item");
        items_->open();
        source_ = std::make_unique<db::DataSource>(items_.get());

        auto* layout = new QVBoxLayout(&window_);
        control_ = GetParam().make(*source_, GetParam().field);
        layout->addWidget(control_);
        other_ = new QLineEdit;
        layout->addWidget(other_);
        kit::test::showWindow(&window_);
    }

    // The flag or text stored in the table, read by the sqlite3 command.
    std::string stored() const
    {
        return tamdesk::test::sqliteText(folder_ / db::Database::FileName,
                                         std::string("SELECT ") + GetParam().field + " FROM item");
    }

    db::Field& field() const { return items_->field(GetParam().field); }

    QApplication& app_ = kit::test::guiApp();
    tamdesk::test::TempDir dir_;
    std::filesystem::path folder_ = dir_ / "data1";
    db::Owner owner_;
    std::unique_ptr<db::Database> database_;
    std::unique_ptr<db::Dataset> items_;
    std::unique_ptr<db::DataSource> source_;
    QWidget window_;
    QWidget* control_ = nullptr;
    QLineEdit* other_ = nullptr;
};

TEST_P(DataAwareControl, AValueSetByCodeShowsAtOnceOverWhatTheUserChangedAndIsStored)
{
    const ControlCase& c = GetParam();
    items_->edit();
    c.userChanges(control_);
    field().setValue(c.byCode);
    EXPECT_EQ(c.shown(control_).toStdString(), c.ofCode.shown) << "at once";
    kit::test::settle();
    EXPECT_EQ(c.shown(control_).toStdString(), c.ofCode.shown) << "after paints";
    items_->post();
    EXPECT_EQ(stored(), c.ofCode.stored) << "the user's change gives way to the code's";
}

TEST_P(DataAwareControl, AValueARuleRewritesAsTheControlStoresItShowsRewritten)
{
    const ControlCase& c = GetParam();
    field().onChange = c.rule;
    items_->edit();
    c.userChanges(control_);
    kit::test::typeInto(other_, ""); // leaving the control stores what it holds
    EXPECT_EQ(c.shown(control_).toStdString(), c.ofRule.shown);
    items_->post();
    EXPECT_EQ(stored(), c.ofRule.stored);
}

TEST_P(DataAwareControl, AChangeMadeWhileTheRecordIsBrowsedEditsItShowsAndIsStored)
{
    const ControlCase& c = GetParam();
    c.userChanges(control_);
    kit::test::typeInto(other_, "");
    EXPECT_EQ(items_->state(), db::DatasetState::Edit);
    EXPECT_EQ(c.shown(control_).toStdString(), c.byUser.shown);
    items_->post();
    EXPECT_EQ(stored(), c.byUser.stored);
}

// Another workstation holds the record. The lock question comes with the change itself, from the
// key or the click, and never from inside the move that leaves the control; each Abort refuses the
// change, and the control shows again what the record holds.
TEST_P(DataAwareControl, ARecordHeldElsewhereIsAskedAboutAtTheChangeNeverAsTheFocusLeaves)
{
    const ControlCase& c = GetParam();
    const QString before = c.shown(control_);
    kit::test::RecordHolder other(folder_, "item", "C1", "Name", "Held");
    ui::ScriptedResponder responder;
    for (int key = 0; key < 5; ++key) // one question a key typed
        responder.thenButton(l10n::MsgButton::Abort);
    c.userChanges(control_);
    kit::test::typeInto(other_, "");
    kit::test::settle();
    ASSERT_FALSE(responder.requests().empty());
    for (const ui::DialogRequest& request : responder.requests()) {
        EXPECT_EQ(request.text, "Record locked by another user.");
        EXPECT_FALSE(request.duringFocusChange) << "asked as the focus left the control";
    }
    EXPECT_EQ(responder.unanswered(), 0);
    EXPECT_EQ(c.shown(control_), before);
    EXPECT_EQ(items_->state(), db::DatasetState::Browse);
}

// The field's rule refuses the user's change. It is told once (a combo box, which stores as it is
// typed, tells it at each key), never from inside the move that leaves the control, and nothing is
// stored.
TEST_P(DataAwareControl, AChangeTheFieldRefusesIsToldOnceAfterTheMoveThatLeftTheControl)
{
    const ControlCase& c = GetParam();
    const std::string before = stored();
    field().onChange = [](db::Field&) { throw std::runtime_error("Not for this item."); };
    ui::ScriptedResponder responder;
    for (int told = 0; told < c.refusalsTold; ++told)
        responder.thenButton(l10n::MsgButton::Ok);
    items_->edit();
    c.userChanges(control_);
    kit::test::typeInto(other_, "");
    kit::test::settle();
    ASSERT_EQ(responder.requests().size(), size_t(c.refusalsTold));
    for (const ui::DialogRequest& request : responder.requests()) {
        EXPECT_EQ(request.text, "Not for this item.");
        EXPECT_FALSE(request.duringFocusChange) << "told from inside the move";
    }
    items_->cancel();
    EXPECT_EQ(stored(), before);
}

INSTANTIATE_TEST_SUITE_P(Kit, DataAwareControl, ::testing::ValuesIn(controlCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
