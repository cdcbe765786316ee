/*
 * Builds the designer's scrolling sheet and the labels and picture placed on it. DesignerSheet
 * lays out two rulers and three section panels on a white content widget, creates DesignerElement
 * children in the panels, and converts between those widgets and a formlayout::FormLayout through
 * the formlayout position and line conversions. Panels start zero pixels high, so placeSections
 * must run before elements are useful; build adds to whatever elements already exist, and clear
 * removes them. The element menus call back into labelProperties and pictureProperties, which hand
 * the work to the std::function hooks the owning window sets, and do nothing while a hook is
 * empty.
 */
#include "DesignerSheet.h"

#include "LayoutUnits.h"
#include "Rulers.h"

#include "l10n/Text.h"
#include "ui/Guard.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace tamdesk::formdesigner {

using formlayout::Section;

namespace {

// The width of the vertical ruler: the horizontal ruler and every section panel start this far
// from the left, and 33 is also the height of the horizontal ruler, so panels start 33 pixels
// down.
constexpr int sheetLeft = 33;
constexpr int sectionWidth = 1100;
// Label text colour and the mark shown while a label is pressed; paintEvent draws with these
// directly instead of the palette.
const QColor labelText(0, 0, 255);
const QColor marked(255, 255, 0);

// The system's 3D light colour: the light grey between a button's face and its white highlight.
QColor light(const QWidget& widget)
{
    return widget.palette().color(QPalette::Midlight);
}

// The action is created with empty text and found later by its object name when applyCaptions sets
// the caption in the current language. The menu is the connection's context, so the handler goes
// with the menu; ui::guarded wraps each run.
void addMenuItem(QMenu* menu, const char* name, std::function<void()> run)
{
    auto* action = menu->addAction(QString());
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { ui::guarded(run); });
}

} // namespace

// Labels get Arial 10 on the light grey background and a fixed height of 21 pixels; a picture
// instead scales its pixmap to the widget's size. The element menu is owned by the element and
// found again by name in applyCaptions.
DesignerElement::DesignerElement(DesignerSheet& sheet, QWidget* section, bool isPicture) :
    QLabel(section), sheet_(sheet), isPicture_(isPicture)
{
    setObjectName(isPicture ? "Image" : "Label");
    setAutoFillBackground(true);
    if (isPicture) {
        setScaledContents(true);
    } else {
        setFont(QFont("Arial", 10));
        setBackground(light(*this));
        setFixedHeight(21);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->setObjectName("ElementMenu");
    // Taking the element off its section at once means picture(), layout() and clear(), which all
    // search a section's direct children, no longer see it while the deletion is still pending.
    addMenuItem(menu, "Delete1", [this] { deleteLater(); hide(); setParent(nullptr); });
    addMenuItem(menu, "Properties1", [this] {
        if (isPicture_)
            sheet_.pictureProperties(this);
        else
            sheet_.labelProperties(this);
    });
    // The click point is in element coordinates, so it is mapped to the screen for the popup.
    connect(this, &QWidget::customContextMenuRequested, menu, [this, menu](QPoint at) { menu->popup(mapToGlobal(at)); });
    applyCaptions();
    show();
}

// Relies on the object names given to the menu and its two actions in the constructor.
void DesignerElement::applyCaptions()
{
    auto* menu = findChild<QMenu*>("ElementMenu");
    menu->findChild<QAction*>("Delete1")->setText(l10n::text("Delete", "Détruire"));
    menu->findChild<QAction*>("Properties1")->setText(l10n::text("Properties", "Propriétés"));
}

void DesignerElement::setBackground(const QColor& colour)
{
    background_ = colour;
    update();
}

// A label paints its own colours: the sheet's style and palettes must not turn the designer's
// blue on grey, or its yellow mark, into black on white.
void DesignerElement::paintEvent(QPaintEvent* event)
{
    if (isPicture_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(labelText);
    painter.setFont(font());
    painter.drawText(contentsRect(), int(alignment()), text());
}

// A positive width pins the label to it. Zero or less sizes it to its text: the old fixed width is
// lifted so adjustSize can measure, then the width is pinned to the size hint. Because the auto
// width is pinned too, every change of text, font or size must call this again, which is why
// setLabelText, setStyle and setPointSize end with it.
void DesignerElement::setFixedTextWidth(int width)
{
    fixedWidth_ = width;
    if (width > 0)
        setFixedWidth(width);
    else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        adjustSize();
        setFixedWidth(sizeHint().width());
    }
}

void DesignerElement::setLabelText(const QString& text)
{
    setText(text);
    setFixedTextWidth(fixedWidth_);
}

// Bold and underline are exclusive here; Normal clears both.
void DesignerElement::setStyle(LabelStyle style)
{
    QFont f = font();
    f.setBold(style == LabelStyle::Bold);
    f.setUnderline(style == LabelStyle::Underline);
    setFont(f);
    setFixedTextWidth(fixedWidth_);
}

LabelStyle DesignerElement::style() const
{
    return styleOf(font().bold(), font().underline());
}

void DesignerElement::setPointSize(int size)
{
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    setFixedTextWidth(fixedWidth_);
}

// When the bytes are not a picture nothing changes, neither the shown pixmap, the stored bytes nor
// the size. On success the element takes the picture's natural size.
bool DesignerElement::showPicture(const QByteArray& bytes)
{
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes))
        return false;
    pictureBytes = bytes;
    setPixmap(pixmap);
    resize(pixmap.size());
    return true;
}

// The press point is kept in element coordinates; any other button marks the element without
// starting a drag.
void DesignerElement::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = event->position().toPoint();
        dragging_ = true;
    }
    // Any button marks the element, so a right click that opens its menu shows which one.
    setBackground(marked);
    QLabel::mousePressEvent(event);
}

void DesignerElement::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        // The cursor's position relative to the element minus the press point is how far the
        // element must move to bring the grab point back under the cursor. Pressing at (10,5) and
        // moving to element point (14,7) gives (4,2); after the move the cursor is again at
        // (10,5). When dragTarget refuses, the element stays and the offset keeps growing with
        // further motion.
        const auto target = dragTarget(geometry(), event->position().toPoint() - pressed_, parentWidget()->size());
        if (target)
            move(*target);
    }
    QLabel::mouseMoveEvent(event);
}

void DesignerElement::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button ends a drag.
    dragging_ = false;
    // The mark of a right click stays while its menu is used; the next left release takes it off.
    if (!isPicture_ && event->button() == Qt::LeftButton)
        setBackground(light(*this));
    QLabel::mouseReleaseEvent(event);
}

DesignerSheet::DesignerSheet(Options options, QWidget* parent) : QScrollArea(parent), options_(options)
{
    setObjectName("ScrollBox1");
    // The content widget is the sheet's scrolled area; setWidget below gives it to the scroll
    // area.
    content_ = new QWidget;
    content_->setObjectName("Sheet");
    content_->setAutoFillBackground(true);
    QPalette white = content_->palette();
    white.setColor(QPalette::Window, Qt::white);
    content_->setPalette(white);

    auto* ruler = new THFrRUL(content_);
    ruler->setObjectName("MyRuler");
    ruler->setGeometry(sheetLeft, 0, sectionWidth, 33);
    // Both rulers measure in inches on this sheet.
    ruler->setUnitOfMeasure(RulerUnit::Inches);
    ruler->setPalette(white);
    auto* vertical = new TVFrRUL(content_);
    vertical->setObjectName("MyVRuler");
    vertical->setGeometry(0, 33, 33, 1063);
    vertical->setUnitOfMeasure(RulerUnit::Inches);
    vertical->setPalette(white);

    const char* names[] = {"Header_section", "Detail_section", "Footer_section"};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QFrame(content_);
        panel->setObjectName(names[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAutoFillBackground(true);
        panel->setPalette(white);
        panel->setGeometry(sheetLeft, 33, sectionWidth, 0); // placed once a page is known
        captions_[i] = new QLabel(panel);
        captions_[i]->setObjectName("Caption");
        captions_[i]->move(4, 4);
        // Clicks on a caption pass to the panel beneath, so its section menu still opens there.
        captions_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        sections_[i] = panel;
        addSectionMenu(panel);
    }
    // Until placeSections runs, the sheet is as tall as the vertical ruler reaches.
    content_->resize(sheetLeft + sectionWidth, 33 + 1063);
    setWidget(content_);
    setBackgroundRole(QPalette::Base);
}

// The image item exists only when the options allow pictures, so it alone is looked up
// conditionally; the other four items exist in each section menu. Every element's menu is then
// retranslated too.
void DesignerSheet::applyCaptions()
{
    const bool lower = options_.lowerCaseFrenchCaptions;
    const l10n::Text captions[] = {
        {"Header Section", lower ? "Section en-tête" : "Section En-tête"},
        {"Detail Section", lower ? "Section détail" : "Section Détail"},
        {"Footer Section", lower ? "Section bas de page" : "Section Bas de page"},
    };
    for (int i = 0; i < 3; ++i) {
        captions_[i]->setText(captions[i]());
        captions_[i]->adjustSize();
        auto* menu = sections_[i]->findChild<QMenu*>("SectionMenu");
        menu->findChild<QAction*>("Add1")->setText(l10n::text("Add label", "Ajouter un champ"));
        if (auto* image = menu->findChild<QAction*>("AddImage1"))
            image->setText(l10n::text("Add Image", "Ajouter une image"));
        menu->findChild<QAction*>("Pageproperties1")->setText(l10n::text("Page properties", "Propriétés de page"));
        menu->findChild<QAction*>("Testprint1")->setText(l10n::text("Test print", "Essai d'impression"));
    }
    for (auto* element : content_->findChildren<DesignerElement*>())
        element->applyCaptions();
}

void DesignerSheet::addSectionMenu(QWidget* panel)
{
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(panel);
    menu->setObjectName("SectionMenu");
    // A new label reads "Label" and sits near the section's top left.
    addMenuItem(menu, "Add1", [this, panel] { addLabel(panel, "Label", QPoint(50, 2)); });
    if (options_.pictures)
        addMenuItem(menu, "AddImage1", [this, panel] {
            // The item is in all three section menus but acts only in the header, and only while
            // the header holds no picture.
            if (panel == sections_[0] && !picture())
                addPicture(QPoint(50, 2));
        });
    addMenuItem(menu, "Pageproperties1", [this] {
        if (onPageProperties)
            onPageProperties();
    });
    addMenuItem(menu, "Testprint1", [this] {
        if (onTestPrint)
            onTestPrint();
    });
    connect(panel, &QWidget::customContextMenuRequested, menu,
            [panel, menu](QPoint at) { menu->popup(panel->mapToGlobal(at)); });
}

// The vertical logical DPI serves placeSections, build and layout alike, so conversions in both
// directions use the same value.
double DesignerSheet::pixelsPerInch() const
{
    return logicalDpiY();
}

QWidget* DesignerSheet::section(Section section) const
{
    return sections_[int(section)];
}

void DesignerSheet::placeSections(const formlayout::PageSizes& page)
{
    const double dpi = pixelsPerInch();
    int top = 33;
    // Panels stack under the horizontal ruler. Heights of 100, 300 and 80 pixels give tops 33, 133
    // and 433, the content ending at 513; the content stays at least 33 + 1063 = 1096 high so the
    // vertical ruler fits.
    for (const auto& [index, inches] : {std::pair{0, page.headerLength}, {1, page.detailLength}, {2, page.footerLength}}) {
        const int height = formlayout::sectionPixels(inches, dpi);
        sections_[index]->setGeometry(sheetLeft, top, sectionWidth, height);
        top += height;
    }
    content_->resize(sheetLeft + sectionWidth, std::max(top, 33 + 1063));
    // A new page starts the view at its top.
    verticalScrollBar()->setValue(0);
}

DesignerElement* DesignerSheet::addLabel(QWidget* section, const QString& text, QPoint at)
{
    // The text is set before the move so the width is measured from it.
    auto* label = new DesignerElement(*this, section, false);
    label->setLabelText(text);
    label->move(at);
    return label;
}

DesignerElement* DesignerSheet::addPicture(QPoint at)
{
    // Pictures always go to the header. The element is created even when no default file is given
    // or it cannot be read, leaving an empty picture with an empty name.
    auto* image = new DesignerElement(*this, sections_[0], true);
    image->move(at);
    if (defaultPicture) {
        const QString path = defaultPicture();
        QFile file(path);
        // A picture that cannot be loaded leaves the control empty and the name as it was.
        if (file.open(QIODevice::ReadOnly) && image->showPicture(file.readAll()))
            image->pictureName = path;
    }
    return image;
}

DesignerElement* DesignerSheet::picture() const
{
    // Only direct children of the header are searched; the first picture found is returned.
    for (auto* element : sections_[0]->findChildren<DesignerElement*>(Qt::FindDirectChildrenOnly))
        if (element->isPicture())
            return element;
    return nullptr;
}

// Rows are added to the elements already on the sheet. A row without font data keeps the new
// label's Arial 10 and text width; with font data, only styles 1 and 2 are applied, any other
// value leaving Normal, then the point size and width.
void DesignerSheet::build(const formlayout::FormLayout& layout)
{
    const double dpi = pixelsPerInch();
    for (const formlayout::LayoutLabel& row : layout.labels) {
        auto* label = addLabel(sections_[int(row.section)], row.text,
                               QPoint(formlayout::leftFromPosition(row.position), formlayout::topFromLine(row.line, dpi)));
        if (row.font) {
            if (row.font->style == 1 || row.font->style == 2)
                label->setStyle(LabelStyle(row.font->style));
            label->setPointSize(row.font->size);
            label->setFixedTextWidth(row.font->width);
        }
    }
    // A stored picture is skipped when the sheet does not take pictures. Bytes that fail to load
    // leave the element empty but keep the name.
    if (layout.picture && options_.pictures) {
        auto* image = new DesignerElement(*this, sections_[0], true);
        image->move(formlayout::leftFromPosition(layout.picture->position), formlayout::topFromLine(layout.picture->line, dpi));
        image->pictureName = layout.picture->name;
        image->showPicture(layout.picture->bytes);
    }
}

formlayout::FormLayout DesignerSheet::layout() const
{
    const double dpi = pixelsPerInch();
    formlayout::FormLayout layout;
    for (int i = 0; i < 3; ++i) {
        // Direct children only: section captions are plain QLabels and are not elements, so they
        // never become rows.
        for (auto* element : sections_[i]->findChildren<DesignerElement*>(Qt::FindDirectChildrenOnly)) {
            const double line = formlayout::lineFromTop(element->y(), dpi);
            const double position = formlayout::positionFromLeft(element->x());
            if (element->isPicture()) {
                // A picture becomes the layout's one picture rather than a label row.
                layout.picture = formlayout::LayoutPicture{line, position, element->pictureName, element->pictureBytes};
                continue;
            }
            formlayout::LabelFont font{int(element->style()), element->font().pointSize(), element->fixedWidth()};
            layout.labels.push_back({element->text(), Section(i), line, position, font});
        }
    }
    return layout;
}

// Elements are deleted at once; panels, captions and section menus remain.
void DesignerSheet::clear()
{
    for (auto* panel : sections_)
        qDeleteAll(panel->findChildren<DesignerElement*>(Qt::FindDirectChildrenOnly));
}

void DesignerSheet::labelProperties(DesignerElement* label)
{
    if (!editLabel)
        return;
    // The dialog receives the label's current values and its result is applied whatever it holds.
    LabelState state{label->text(), label->x(), label->y(), label->fixedWidth(), label->font().pointSize(), label->style()};
    const LabelState changed = editLabel(state);
    // Font size and style come before the width and text, each re-measuring; the final
    // setLabelText measures once more with the new font, width and text, and the move comes last.
    label->setPointSize(changed.size);
    label->setStyle(changed.style);
    label->setFixedTextWidth(changed.width);
    label->setLabelText(changed.text);
    label->move(changed.left, changed.top);
}

void DesignerSheet::pictureProperties(DesignerElement* picture)
{
    if (!editPictureName)
        return;
    // A file that cannot be read as a picture leaves the picture as it was.
    const QString name = editPictureName(picture->pictureName);
    // An empty name from the dialog leaves the picture untouched.
    if (name.isEmpty())
        return;
    QFile file(name);
    if (file.open(QIODevice::ReadOnly) && picture->showPicture(file.readAll()))
        picture->pictureName = name;
}

} // namespace tamdesk::formdesigner
