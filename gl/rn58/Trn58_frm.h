#pragma once
// Trn58_frm: the maintenance of the user-defined list reports of one ledger, kept in the data root:
// number, description, heading lines and orientation of a report, and its columns, picked from the
// ledger's field catalogue and pictured in three bands (headings, detail fields, totals).
#include "kit/MaintenanceForm.h"

#include "DesignerRules.h"

#include "db/DataSource.h"

#include <vector>

class QFrame;
class QPushButton;
class QRadioButton;

namespace tamdesk::kit {
class TMaintenanceData;
class TTamborelDBEdit;
class TTamborelDBGrid;
} // namespace tamdesk::kit

namespace tamdesk::gl {

class Trn58_frm : public kit::TMaintenanceForm {
public:
    // `data` edits the definitions and reads the catalogue through its first read cursor; both
    // tables are named by the selector at activation.
    Trn58_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

    void applyCaptions() override;

protected:
    void activateModule() override;
    QString helpFileName() const override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void existingRecordShown() override;
    void keyExitDefaults() override;
    bool FormKeyDown(QKeyEvent* key) override;
    bool stopsOn(const QWidget* widget) const override;
    void beforePost() override;
    void search() override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildBands();
    db::Dataset& catalogue() const;
    // A general-ledger catalogue loses its older field names.
    void renameOlderCatalogueNames();
    bool editing() const;
    // The catalogue and its button work only once the report's number is settled in edit or insert.
    void setCatalogueState();
    // Reads the current definition's columns and orientation and pictures them.
    void DisplayBandInfo();
    void DBGrid1DblClick();
    void DBRadioGroup1Change(bool toPortrait);

    db::DataSource catalogueSource_;
    QString selector_;
    kit::TTamborelDBEdit* Edit_account;
    kit::TTamborelDBEdit* Edit_desc;
    QRadioButton* portraitButton_;
    QRadioButton* landscapeButton_;
    QPushButton* add_btn;
    kit::TTamborelDBGrid* DBGrid1;
    QFrame* QrBand1;
    QFrame* QrBand2;
    QFrame* Qrband3;
    std::vector<ReportColumn> columns_;
    bool numberLeft_ = false; // the number of the definition being inserted has been left once
};

} // namespace tamdesk::gl
