#pragma once
// The design sheet of a layout designer: two rulers and three section panels on a white scrolling
// sheet, labels and at most one picture placed in the panels, dragged with the mouse, and the
// section and element menus. What the sheet holds is read and written as a stored layout.
#include "DesignerRules.h"
#include "FormLayout.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>

#include <functional>

class QMenu;

namespace tamdesk::formdesigner {

class DesignerSheet;

// A label or the picture on the sheet: it carries the element menu and is dragged by its handlers.
class DesignerElement : public QLabel {
    Q_OBJECT
public:
    DesignerElement(DesignerSheet& sheet, QWidget* section, bool isPicture);
    void applyCaptions(); // of its menu

    bool isPicture() const { return isPicture_; }
    // A label's width in pixels, 0 when it sizes itself to its text.
    int fixedWidth() const { return fixedWidth_; }
    void setFixedTextWidth(int width);
    void setLabelText(const QString& text);
    void setStyle(LabelStyle style);
    LabelStyle style() const;
    void setPointSize(int size);

    // The picture: its file name and the picture itself (empty when none could be loaded).
    QString pictureName;
    QByteArray pictureBytes;
    bool showPicture(const QByteArray& bytes);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setBackground(const QColor& colour);

    DesignerSheet& sheet_;
    bool isPicture_;
    int fixedWidth_ = 0;
    QColor background_;
    bool dragging_ = false;
    QPoint pressed_;
};

class DesignerSheet : public QScrollArea {
public:
    struct Options {
        formlayout::FormKind kind = formlayout::FormKind::Statement;
        bool pictures = true;           // the header takes one picture (not on cheques)
        bool lowerCaseFrenchCaptions = false; // the document designer writes "Section en-tête"
    };
    DesignerSheet(Options options, QWidget* parent = nullptr);
    void applyCaptions();

    // What the section menu asks of the designer; the element menu's properties are its own.
    std::function<void()> onPageProperties;
    std::function<void()> onTestPrint;
    std::function<LabelState(const LabelState&)> editLabel;       // the label dialog
    std::function<QString(const QString&)> editPictureName;       // the image dialog
    std::function<QString()> defaultPicture;                      // the file "Add Image" loads

    double pixelsPerInch() const;
    QWidget* section(formlayout::Section section) const;

    // Places the panels one under the other, each as high as its section on this screen.
    void placeSections(const formlayout::PageSizes& page);
    // Rows to elements; the picture shows from its stored bytes.
    void build(const formlayout::FormLayout& layout);
    // Elements to rows: the header's, then the detail's, then the footer's, each in creation order.
    formlayout::FormLayout layout() const;
    void clear();

    DesignerElement* addLabel(QWidget* section, const QString& text, QPoint at);
    DesignerElement* addPicture(QPoint at);
    DesignerElement* picture() const;

    void labelProperties(DesignerElement* label);
    void pictureProperties(DesignerElement* picture);

private:
    void addSectionMenu(QWidget* panel);

    Options options_;
    QWidget* content_;
    QWidget* sections_[3];
    QLabel* captions_[3];
};

} // namespace tamdesk::formdesigner
