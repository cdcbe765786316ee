#pragma once
// The rules of the layout designers, without widgets: ruler ticks, where a dragged element may go,
// the number fields of the label dialog and what the dialog's values do to a label.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace tamdesk::formdesigner {

// ---- Rulers ----
enum class RulerUnit { Centimetres, Inches };

struct RulerTick {
    int position;    // pixels from the ruler's start, cut to a whole pixel
    bool isLong;     // every centimetre, every half inch
    int number = -1; // the number printed beside it (whole centimetres or inches); -1 for none
};

// The ticks of a ruler `length` pixels long on a screen of `pixelsPerInch`, from position 0.
std::vector<RulerTick> rulerTicks(RulerUnit unit, double pixelsPerInch, int length);

// ---- Dragging ----
// Where an element goes when the mouse moved by `delta` since the button went down on it: nowhere
// (it stays for this move) when any edge would leave its section.
std::optional<QPoint> dragTarget(const QRect& element, QPoint delta, QSize section);

// ---- Label dialog ----
// What a number field shows when it loses the focus: its text when it holds a whole number, else
// the value it had when it gained the focus.
QString numberFieldOnExit(const QString& text, int remembered);

enum class LabelStyle { Normal = 0, Bold = 1, Underline = 2 };

struct LabelState {
    QString text;
    int left = 0;
    int top = 0;
    int width = 0; // 0: as wide as its text
    int size = 10;
    LabelStyle style = LabelStyle::Normal;
};

struct LabelDialogValues {
    QString fieldText;    // the free text, used when not empty
    QString selectedCode; // the text of the chosen code; empty when none is chosen
    QString posX, posY, width;
    int size = 10;
    int style = 0;
};

// The dialog's values as the designer fills them from a label. The code list item chosen is the
// one whose number the label's text starts with; otherwise the label's text goes to the free text.
struct LabelDialogStart {
    LabelDialogValues values;
    int codeItem = -1; // the item of the code list, -1 for none
};
LabelDialogStart labelDialogStart(const LabelState& label, int codeCount);

// The label after the dialog, however it was closed: size and text always; then the position,
// width and style, unless a position is not a whole number (those stay as they were).
LabelState applyLabelDialog(const LabelState& label, const LabelDialogValues& values);

// A label's style from its font: underline wins over bold, as a save stores it.
LabelStyle styleOf(bool bold, bool underline);

} // namespace tamdesk::formdesigner
