#pragma once
// The launcher's settings as read at start-up: the values of section "tamdesk" and the
// international switch of section "Settings", with the folders they name. A missing value takes
// its default, so a fresh installation runs without any settings file.
#include <QString>
#include "settings/Flag.h"

namespace tamdesk::launcher {

struct LauncherSettings {
    QString customer;
    int language = 10;
    QString programDir; // "pgmdrive" + "/tamdesk/bin"
    QString dataDir;    // "datadrive" + "/tamdesk/data": the data root
    QString dataServer; // "dataserver": empty for the data root's folder, else its server
    QString payroll;
    QString tracker;
    QString showtips;
    QString form;
    QString intl;
    QString bannerads;

    bool payrollShown() const { return settings::isOn(payroll); }
    bool trackerShown() const { return settings::isOn(tracker); }
    bool tipsShown() const { return settings::isOn(showtips, settings::FlagMeaning::OnUnlessNo); }
    // On only for "y" or "Y" exactly.
    bool international() const { return settings::isOn(intl); }
    // The fifth item of "Form" is exactly "Y": the form keeps its designed position.
    bool keepsDesignedPosition() const;
};

// Reads the settings. A "language" that is not the id of an installed language (10 or 21062)
// falls back to 10, and the values after it are still read.
LauncherSettings GetRegistry();

// Re-reads the international switch (the parameters module may have changed it).
QString readInternationalSwitch();

// The tips dialog's "do not show again": "showtips" := "N".
void DisableTips();

} // namespace tamdesk::launcher
