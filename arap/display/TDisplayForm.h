#pragma once
// TDisplayForm: the display of clients (suppliers): their list, a client's card on three pages and
// its statement, read only. A client, the list, a statement row or the whole statement can be
// dragged into another application as text.
#include "kit/ModuleForm.h"

#include <map>
#include <string>

class QBoxLayout;
class QFormLayout;
class QPlainTextEdit;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBGrid;
}

namespace tamdesk::arap {

struct DisplayField;
struct DisplayPage;
struct DisplaySide;
class TDisplay_dm;

class TDisplayForm : public kit::TModuleForm {
public:
    TDisplayForm(kit::ModuleInstance& module, TDisplay_dm& dm);

protected:
    void activateModule() override;
    void activationDone() override;

private:
    QWidget* gridPage(kit::TTamborelDBGrid* grid);
    void buildGeneralPage(QWidget* page);
    void buildControlPage(QWidget* page);
    void buildCommentsPage(QWidget* page);
    void addField(QFormLayout* fields, const DisplayField& field);
    void addButtonBar(QBoxLayout* layout);
    void applyNeutralWording();
    // The grid's current row shows the record its dataset stands on at `place`.
    static void showRow(kit::TTamborelDBGrid* grid, int place);

    void Party_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void Rows_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void startDrag(QWidget* source, const QString& text);
    void Exit_btnClick();

    TDisplay_dm& dm_;
    const DisplaySide& side_;
    QTabWidget* pages_;
    kit::TTamborelDBGrid* DBGrid1;
    kit::TTamborelDBGrid* DBGrid2;
    QPlainTextEdit* olelines = nullptr;
    // The caption of each field's control (its label, or the check box itself), by field name.
    std::map<std::string, QWidget*> captioned_;
};

} // namespace tamdesk::arap
