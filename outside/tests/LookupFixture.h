#pragma once
// A data root with company 1 made by the installer tool, rows added to its tables, the lookup
// libraries loaded by file name from the program folder, and a script that answers the pick-a-row
// dialog once it shows.
#include "kit/core/LinkSection.h"

#include "db/Value.h"
#include "ui/WindowShownHook.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamdesk::outside::test {

using FieldValues = std::vector<std::pair<std::string, db::Value>>;

class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override;

    std::filesystem::path dataRoot() const { return temp_ / "data"; }
    std::filesystem::path companyFolder() const { return temp_ / "data1"; }

    // Adds one row to a table of a folder; fields not named stay empty.
    static void insertRow(const std::filesystem::path& folder, const std::string& table, const FieldValues& values);
    static void emptyTable(const std::filesystem::path& folder, const std::string& table);

    // An entry point of a library of the program folder, loaded as the modules load it.
    template <class Entry>
    static Entry entry(const char* library, const char* name)
    {
        return reinterpret_cast<Entry>(symbol(library, name));
    }

    kit::TLinkSection link;

private:
    static void* symbol(const char* library, const char* name);
    tamdesk::test::TempDir temp_;
};

// Answers every pick-a-row dialog shown while it lives: types `search` into the search edit, then
// presses `keys` there; when the dialog is still open after that, clicks Cancel. Records what the
// dialog showed.
class PickScript {
public:
    explicit PickScript(QString search = {}, std::vector<Qt::Key> keys = {Qt::Key_Return});

    int timesShown() const { return hook_->timesRun(); }
    QString caption;
    QStringList firstColumn; // the rows offered once the search text was typed
    QString firstHeader;
    bool okEnabled = false;

private:
    std::unique_ptr<ui::WindowShownHook> hook_;
};

} // namespace tamdesk::outside::test
