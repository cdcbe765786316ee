#pragma once
// Thx42_frm: the parameters of the current company on four tabs: the control record, the period
// names, the cheque words, the retained-earnings account of comp.DB and four regional settings.
// What the user changes stays in the form until Accept, which checks it, writes only the changed
// fields onto the freshly locked and re-read records (company folder first, then the data root,
// then the settings) and closes; Cancel and Exit write nothing.
#include "ParameterChecks.h"

#include "kit/core/ChangedFields.h"

#include "db/TableDef.h"

#include "kit/ModuleForm.h"

#include "ui/Dialogs.h"

#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tamdesk::kit {
class TTamborelDBGrid;
}

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::sysmgr {

class Thx42_dm;

class Thx42_frm : public kit::TModuleForm {
public:
    Thx42_frm(kit::ModuleInstance& module, Thx42_dm& dm);

protected:
    void activateModule() override;
    bool FormKeyDown(QKeyEvent* key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Source { Ctrl, Ctrl1, Comp };
    // A control showing one field of a record, and the text it showed when read.
    struct Bound {
        Source source;
        std::string field;
        QLineEdit* edit = nullptr;
        db::Dataset* periodRows = nullptr; // a period's name: the grid's rows, this one at `row` - 1
        kitcore::RecordEdit* record = nullptr;
        db::FieldType type = db::FieldType::String;
        QString shown;
        int tab = 0;
        QLabel* label = nullptr;    // the caption beside the edit
        QGroupBox* group = nullptr; // a numbered row's group, or the period grid's month column
        int row = 0;                // its number, or the period's
        QString text() const;
        void show(const QString& text);
    };
    struct AccountEdit {
        QLineEdit* edit;
        int group; // 1 General, 2 receivables, 3 payables, 4 invoicing: also the tab + 1
    };

    QLineEdit* addField(QFormLayout* layout, Source source, const char* field, const char* en, const char* fr,
                        int maxLength = 0);
    // Whether the periods grid stands on a month cell.
    bool inMonthCell() const;
    // The month cell's list, opened by F2, its ellipsis or a double click.
    void pickMonth();
    QLineEdit* addAccount(QFormLayout* layout, Source source, const char* field, const char* en, const char* fr,
                          int group);
    void addNumberedRows(QFormLayout* layout, const char* firstField, const char* secondField, int count,
                         int maxLength, int accountGroup);
    QWidget* newTab(const char* en, const char* fr);
    QGroupBox* newGroup(QWidget* page, const char* en, const char* fr);
    // The caption of the last field added when the international wording is on.
    void intlCaption(l10n::Text text);

    void bindRecords();
    void loadSettings();
    void periodFieldLeft(QLineEdit* edit);
    void numberFieldLeft(QLineEdit* edit);
    void refuseLeaving(QLineEdit* edit, const QString& fault);
    void lookupAccount(QLineEdit* edit, bool storeNone);
    std::vector<ParameterEntry> entries() const;
    QString captionOf(const Bound& bound) const;
    bool validate();
    void AcceptClick();
    void CancelClick();
    void saveSettings();

    Thx42_dm& dm_;
    QTabWidget* pages_;
    std::vector<QGroupBox*> groups_;
    std::vector<std::pair<QLabel*, l10n::Text>> intlCaptions_;
    std::vector<Bound> bound_;
    std::vector<AccountEdit> accounts_;
    std::vector<QLineEdit*> periodFields_; // number of periods, then the four current periods
    QLineEdit* symbol_;
    QComboBox* dateFormat_;
    QGroupBox* alignment_;
    QRadioButton* left_;
    QRadioButton* right_;
    QCheckBox* intl_;
    kit::TTamborelDBGrid* grid_;
    QLabel* hstLabel_ = nullptr;
    QLineEdit* hstEdit_ = nullptr;
    QToolButton* accept_;
    QToolButton* cancel_;
    QPushButton* exit_;
    QPushButton* help_;
    QPushButton* print_;
};

} // namespace tamdesk::sysmgr
