#pragma once
// A data root made by the installer tool in a temporary folder, the installation's settings naming
// it, and helpers that drive the launcher's dialogs and read what the test modules received.
#include "GuiApp.h"
#include "modules/ModuleProbe.h"

#include "app/LauncherSettings.h"
#include "app/TLogoAppForm.h"

#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tamdesk::launcher::test {

inline const std::filesystem::path moduleFolder = LAUNCHER_TEST_MODULE_DIR;

class LauncherFixture : public ::testing::Test {
protected:
    LauncherFixture();
    ~LauncherFixture() override;

    // Runs tamdesk-dataroot create on the data root with `args`, `password` on its input.
    void makeDataRoot(const std::vector<QString>& args = {"--company", "1", "--name", "Demo", "--first-user", "ADMIN",
                                                          "--first-user-name", "Administrator"},
                      const QString& password = "secret");

    LauncherSettings settings() const;
    // A launcher shown and through its first activation, with the password dialog answered by the
    // passwords given, in order (Cancel once they run out).
    std::unique_ptr<TLogoAppForm> startLauncher(std::vector<QString> passwords = {"secret"});

    // The user's rights: exactly these bits.
    void setRights(const std::string& userCode, std::initializer_list<int> bits);
    void addCompany(int number, const std::string& name, const std::string& password);
    // Runs `body` on the rows of a data-root table through a dataset (for set-up).
    void editTable(const std::string& table, const std::function<void(db::Dataset&)>& body);

    // What a test module has received so far (no calls when it was never loaded).
    static ModuleProbe probe(const std::string& library);
    // The texts of the messages the launcher showed.
    std::vector<QString> messages() const;

    // Answers every showing of a dialog by filling its line edits and clicking a button.
    std::unique_ptr<ui::WindowShownHook> answer(const QString& dialog, std::function<void(QWidget*, int)> action);

    tamdesk::test::TempDir dir;
    std::filesystem::path dataRoot;
    ui::ScriptedResponder responder;
};

// Sets a line edit of a window and clicks one of its buttons.
void fillAndClick(QWidget* window, std::initializer_list<std::pair<const char*, QString>> edits, const char* button);

} // namespace tamdesk::launcher::test
