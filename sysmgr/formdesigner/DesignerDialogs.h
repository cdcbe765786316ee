#pragma once
// The three small dialogs of the layout designers: the label's properties, the page and section
// sizes, and the picture's file. Each designer names them after itself ("Thx49_frm2", ...).
#include "DesignerRules.h"

#include "FormLayout.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tamdesk::formdesigner {

class TLabelDialog : public QDialog {
public:
    TLabelDialog(const QString& objectName, QStringList codeTexts, QWidget* parent = nullptr);
    void applyCaptions();

    // Fills the dialog from a label, shows it modally and gives back the label it describes.
    LabelState edit(const LabelState& label);

    QComboBox* Field_name;
    QLineEdit* Field_text;
    QLineEdit* Pos_x;
    QLineEdit* Pos_y;
    QLineEdit* Width;
    QSpinBox* Char_size;
    QComboBox* Style;
    QPushButton* OKBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStringList codeTexts_;
    int remembered_ = 0; // the number a field held when it gained the focus
};

class TPageDialog : public QDialog {
public:
    TPageDialog(const QString& objectName, formlayout::FormKind kind, bool headerCaptionWithBlank, QWidget* parent = nullptr);
    void applyCaptions();

    // Shows the sizes, lets the user change them and gives them back once every field holds a
    // number and together they can hold a page.
    formlayout::PageSizes edit(const formlayout::PageSizes& page);

private:
    void accept() override;
    void showEvent(QShowEvent* event) override;

    formlayout::FormKind kind_;
    bool headerCaptionWithBlank_;
    std::vector<QLineEdit*> edits_; // header, detail, footer, length, width
    formlayout::PageSizes page_;
    QPushButton* ok_;
};

class TImageDialog : public QDialog {
public:
    TImageDialog(const QString& objectName, QWidget* parent = nullptr);
    void applyCaptions();

    // The picture's file name after the dialog, however it was closed.
    QString edit(const QString& fileName);

    QLineEdit* Edit1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* browse_;
    QPushButton* ok_;
};

} // namespace tamdesk::formdesigner
