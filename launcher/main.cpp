// The program people start: the launcher's main form over the installation's settings.
#include "app/EngineConfiguration.h"
#include "app/LauncherSettings.h"
#include "app/TLogoAppForm.h"

#include "core/MemoryPolicy.h"
#include "kit/RegionalSettings.h"
#include "ui/Application.h"
#include "ui/Guard.h"

int main(int argc, char** argv)
{
    // This runs before the application object exists.
    tamdesk::core::keepFreedMemoryForReuse();
    tamdesk::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamdesk"));
    // The status stays 1 unless the guarded body runs as far as exec's return.
    int status = 1;
    tamdesk::ui::guarded([&] {
        using namespace tamdesk::launcher;
        // The form is built from the registry first. Regional settings and the engine's launcher
        // entries are written after that and before the form is shown.
        TLogoAppForm form(GetRegistry());
        tamdesk::kit::LoadRegionalSettings();
        EngineConfiguration().writeLauncherEntries();
        form.show();
        status = QApplication::exec();
    });
    return status;
}
