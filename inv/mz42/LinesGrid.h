#pragma once
// The lines grid as the user works in it: its own keys, the new line it gives, the product lookup
// of its codes and the change of a line's sales account from its pop-up; and the product list,
// whose double click adds a line.
class QFrame;
class QKeyEvent;
class QTabWidget;
class QWidget;

namespace tamdesk::kit {
class ModuleInstance;
class TTamborelDBGrid;
class TTamborelMaskEdit;
} // namespace tamdesk::kit

namespace tamdesk::inv {

class LineEntry;
class Tmz42_dm;
struct DocumentInProgress;

class LinesGrid {
public:
    struct Controls {
        QTabWidget* PageControl1;
        QFrame* Panel1;
        kit::TTamborelMaskEdit* Client_code;
        kit::TTamborelDBGrid* DBGrid3;
    };

    // `form` parents the dialogs and tells the messages.
    LinesGrid(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module, const DocumentInProgress& document,
              LineEntry& lines, QWidget& form);

    // A key the grid or its open cell had: whether it was taken.
    bool DBGrid3KeyDown(QKeyEvent* key);
    // A new line at the end of the grid, unless the last one is still blank; the grid goes to it.
    void newLine();
    int linesColumn(const char* field) const;
    void DBGrid3EditButtonClick();
    void DBGrid1DblClick();
    void Changecost1Click();

private:
    Controls ui_;
    Tmz42_dm& dm_;
    kit::ModuleInstance& module_;
    const DocumentInProgress& document_;
    LineEntry& lines_;
    QWidget& form_;
};

} // namespace tamdesk::inv
