#pragma once
// The main form of a layout designer, shared by the statement (hx49), cheque (hx50) and invoice,
// order and quote (hx51) designers: the design sheet with its rulers, the page, label and image
// dialogs, the test print, and Exit, which saves the layout and the page row. The page row is held
// locked while the designer is open, so a second workstation opening the same company's designer
// is told so instead of overwriting the layout.
#include "DesignerSheet.h"
#include "LayoutForms.h"

#include "db/Database.h"
#include "kit/ModuleForm.h"
#include "l10n/Text.h"

#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tamdesk::formdesigner {

class TImageDialog;
class TLabelDialog;
class TPageDialog;

struct DesignerConfig {
    QString name; // "Thx49": the form is name + "_frm", its dialogs name + "_frm1" to "_frm3"
    formlayout::FormKind kind;
    l10n::Text caption;
    std::optional<l10n::Text> neutralCaption; // the caption of the international wording in English
    l10n::Text busy;                          // said when another workstation has the layout open
    int helpContext;
};

// The databases of a designer: the company folder and the data root.
class TDesignerData : public QObject {
public:
    TDesignerData(const QString& name, db::Owner& owner);
    db::Database company;
    db::Database dataRoot;
};

class TFormDesigner : public kit::TModuleForm {
public:
    TFormDesigner(kit::ModuleInstance& module, TDesignerData& data, DesignerConfig config);
    ~TFormDesigner() override;
    void applyCaptions() override;

    DesignerSheet& sheet() const { return *sheet_; }

protected:
    void applyNeutralCaptions() override;
    void activateModule() override;

private:
    bool openSet(const formlayout::LayoutSet& set, bool deferred);
    void showSet();
    void saveSet();
    void closeSet();
    void pageProperties();
    void testPrint();
    void exitClick();
    void showTypeChoice();
    void chooseType(int type);

    TDesignerData& data_;
    DesignerConfig config_;
    DesignerSheet* sheet_;
    TPageDialog* pageDialog_;
    TLabelDialog* labelDialog_;
    TImageDialog* imageDialog_ = nullptr;
    QTabWidget* pages_;
    QPushButton* exit_;
    QPushButton* help_;
    QPushButton* printScreen_;
    QPushButton* forms_ = nullptr;
    QGroupBox* typeChoice_ = nullptr;
    std::vector<QRadioButton*> types_;

    std::optional<formlayout::LayoutSet> set_; // the set being designed
    std::int64_t pageRow_ = 0;
    db::RecordLock pageLock_;
    formlayout::PageSizes page_;
    bool neutral_ = false;
};

} // namespace tamdesk::formdesigner
