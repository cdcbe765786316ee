// The layout designers driven offscreen as a user would: menus, the label dialog, dragging, Exit;
// what they stored is read back from the tables and by opening the designer again.
#include "ModuleFixture.h"

#include "DesignerSheet.h"
#include "LayoutForms.h"
#include "LayoutStore.h"
#include "LayoutUnits.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

using namespace tamdesk;
using formdesigner::DesignerElement;

namespace {

// Every test starts from a freshly made installation, so layouts and rows never carry over between
// tests.
class DesignerTest : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }
};

// The menu is looked up only among the owner's direct children, so a section's menu is not
// confused with one inside its elements; the action is searched anywhere under that menu.
// ASSERT_NE here ends only this helper, not the calling test.
void trigger(QWidget* owner, const char* menu, const char* action)
{
    QAction* found = owner->findChild<QMenu*>(menu, Qt::FindDirectChildrenOnly)->findChild<QAction*>(action);
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// Returns direct children only, in child order, so back() is the element added last, which the
// tests rely on after Add1 or AddImage1.
std::vector<DesignerElement*> elements(QWidget* section)
{
    const auto found = section->findChildren<DesignerElement*>(Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

// Mouse state follows what a real device reports: the button is held on press and move, and
// Qt::NoButton is passed on release. sendEvent delivers synchronously, so the effect is visible on
// return.
void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags an element by `by` with the left button.
void drag(QWidget* element, QPoint by)
{
    // Press, move and release share the offset (5,5) inside the element, so an accepted drag moves
    // it by exactly `by`: from (50,2), by (40,24) lands at (90,26).
    mouse(element, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(element, QEvent::MouseMove, QPoint(5, 5) + by, Qt::LeftButton);
    mouse(element, QEvent::MouseButtonRelease, QPoint(5, 5) + by, Qt::LeftButton);
}

// Confirms the page dialog every start of a designer shows, which opens over the designer once it
// is up; `waitForSheet` returns once the sheet is built.
class ConfirmPage {
public:
    // The hook clicks OK on every showing of the named dialog, not only the first.
    explicit ConfirmPage(const char* name) :
        hook_(name, [](QWidget* dialog) { tamdesk::test::child<QPushButton>(dialog, "OKBtn")->click(); })
    {
    }
    void waitForSheet()
    {
        // qWaitFor spins the event loop until the dialog has been shown at least once or its
        // default timeout passes. The extra processEvents lets the work queued behind the OK click
        // build the sheet.
        EXPECT_TRUE(QTest::qWaitFor([&] { return hook_.timesRun() > 0; }));
        QCoreApplication::processEvents();
    }
    int timesRun() const { return hook_.timesRun(); }

private:
    ui::WindowShownHook hook_;
};

} // namespace

TEST_F(DesignerTest, AddedLabelWithCodeAndBoldIsStoredWhereItWasDroppedAndComesBack)
{
    // Counts the rows already in the sample layout, so the check after Exit finds exactly one
    // added row.
    const std::size_t before = rows(companyFolder(1), "arecfrm").size();
    QPoint dropped;
    {
        // The braces end both hooks before the designer is opened again below, so the second run
        // sees only its own page hook.
        ConfirmPage page("Thx49_frm1");
        ui::WindowShownHook label("Thx49_frm2", [](QWidget* dialog) {
            auto* codes = tamdesk::test::child<QComboBox>(dialog, "Field_name");
            // Index 8 is the ninth of the 33 codes, shown as "09- Client name" once chosen.
            // Clearing Field_text makes the label show that code, and Style 1 is the bold style
            // later found in arecfrm2.
            EXPECT_EQ(codes->count(), 33);
            codes->setCurrentIndex(8);
            EXPECT_EQ(tamdesk::test::child<QLineEdit>(dialog, "Field_text")->text(), "Label");
            tamdesk::test::child<QLineEdit>(dialog, "Field_text")->clear();
            tamdesk::test::child<QComboBox>(dialog, "Style")->setCurrentIndex(1);
            tamdesk::test::child<QPushButton>(dialog, "OKBtn")->click();
        });
        const int shown = runMaintenanceForm("hx49", "Thx49_frm", [&](QWidget* form) {
            page.waitForSheet();
            QWidget* header = tamdesk::test::child<QWidget>(form, "Header_section");
            const std::size_t had = elements(header).size();
            trigger(header, "SectionMenu", "Add1");
            ASSERT_EQ(elements(header).size(), had + 1);
            DesignerElement* added = elements(header).back();
            EXPECT_EQ(added->text(), "Label");
            EXPECT_EQ(added->pos(), QPoint(50, 2));
            trigger(added, "ElementMenu", "Properties1");
            EXPECT_EQ(added->text(), "09- Client name");
            EXPECT_TRUE(added->font().bold());
            drag(added, QPoint(40, 24));
            EXPECT_EQ(added->pos(), QPoint(90, 26));
            // Past the right edge of the section it stays where it was.
            drag(added, QPoint(2000, 0));
            // An x of 90 + 2000 = 2090 is past the section width, so the move is refused and the
            // position from the first drag holds.
            EXPECT_EQ(added->pos(), QPoint(90, 26));
            dropped = added->pos();
            // "Add Image" does nothing outside the header.
            QWidget* detail = tamdesk::test::child<QWidget>(form, "Detail_section");
            const std::size_t inDetail = elements(detail).size();
            trigger(detail, "SectionMenu", "AddImage1");
            EXPECT_EQ(elements(detail).size(), inDetail);
        });
        ASSERT_EQ(shown, 1);
        EXPECT_EQ(page.timesRun(), 1);
        EXPECT_EQ(label.timesRun(), 1);
    }

    const auto stored = rows(companyFolder(1), "arecfrm");
    ASSERT_EQ(stored.size(), before + 1);
    // A line below one inch picks the new label out from any sample row with the same field text:
    // 26 pixels is about 0.27 inch.
    const auto added = std::find_if(stored.begin(), stored.end(), [](const auto& row) {
        return row.at("Arecfrm_field").toText() == "09- Client name" && row.at("Arecfrm_line").toDouble() < 1;
    });
    ASSERT_NE(added, stored.end());
    EXPECT_EQ(added->at("Arecfrm_band").toText(), "H");
    // Positions are stored in inches at 96 pixels each: a top of 26 px becomes 26/96, and a left
    // of 90 px becomes 90/96, which is 0.9375.
    EXPECT_DOUBLE_EQ(added->at("Arecfrm_line").toDouble(), 26 / 96.0);
    EXPECT_DOUBLE_EQ(added->at("Arecfrm_pos").toDouble(), 90 * 0.010416666666666666);
    // Fonts sit in a separate table, matched to the label by Index equal to Arecfrm_index; the
    // bold style is 1, with size 10 and width 0.
    const auto fonts = rows(companyFolder(1), "arecfrm2");
    const auto font = std::find_if(fonts.begin(), fonts.end(), [&](const auto& row) {
        return row.at("Index").toInt() == added->at("Arecfrm_index").toInt();
    });
    ASSERT_NE(font, fonts.end());
    EXPECT_EQ(font->at("Style").toInt(), 1);
    EXPECT_EQ(font->at("Size").toInt(), 10);
    EXPECT_EQ(font->at("Width").toInt(), 0);

    // Reopened, the label is where it was dropped, bold.
    ConfirmPage page("Thx49_frm1");
    bool found = false;
    runMaintenanceForm("hx49", "Thx49_frm", [&](QWidget* form) {
        page.waitForSheet();
        for (DesignerElement* element : elements(tamdesk::test::child<QWidget>(form, "Header_section")))
            if (element->text() == "09- Client name" && element->pos() == dropped)
                found = element->font().bold();
    });
    EXPECT_TRUE(found);
    // Reopening and leaving adds no second copy of the label.
    EXPECT_EQ(rows(companyFolder(1), "arecfrm").size(), before + 1);
}

// Sizes that cannot hold a page are refused as they are typed: the page dialog says what is wrong,
// in the user's language, gives the focus back to the size to correct and stays open; corrected,
// the sizes are stored.
TEST_F(DesignerTest, ThePageDialogRefusesSizesThatCannotHoldAPage)
{
    // Each case types one bad value into one edit, clicks OK, and names the edit expected to get
    // the focus back, with the message in each language. The last case types into TamborelDBEdit5
    // but expects the focus on TamborelDBEdit6, the form length of the first cases.
    const struct {
        const char* field;
        const char* typed;
        const char* focus;
        const char* english;
        const char* french;
    } cases[] = {
        {"TamborelDBEdit6", "0", "TamborelDBEdit6", "The form length must be more than 0.",
         "La longueur du format doit être supérieure à 0."},
        {"TamborelDBEdit6", "-11", "TamborelDBEdit6", "The form length must be more than 0.",
         "La longueur du format doit être supérieure à 0."},
        {"TamborelDBEdit7", "0", "TamborelDBEdit7", "The form width must be more than 0.",
         "La largeur du format doit être supérieure à 0."},
        {"TamborelDBEdit7", "500", "TamborelDBEdit7", "The form width cannot be more than 200 inches.",
         "La largeur du format ne peut dépasser 200 pouces."},
        {"TamborelDBEdit3", "-1", "TamborelDBEdit3", "The length of the header section cannot be less than 0.",
         "La longueur de la section en-tête ne peut être inférieure à 0."},
        {"TamborelDBEdit5", "12", "TamborelDBEdit6", "The header and footer sections together are longer than the form.",
         "La section en-tête et le bas de page sont ensemble plus longs que le format."},
    };
    // 10 is English and 21062 French, as the message check below chooses between them.
    for (const int language : {10, 21062}) {
        SCOPED_TRACE(language);
        link.Link_language = language;
        // The responder answers each message box in turn; one Ok is queued per case, just before
        // it.
        ui::ScriptedResponder responder;
        // The dialog the designer opens with is confirmed as it is; "Page properties" opens it again.
        ui::WindowShownHook page("Thx49_frm1", [&](QWidget* dialog) {
            auto* ok = tamdesk::test::child<QPushButton>(dialog, "OKBtn");
            // The first showing is the one every designer start brings up; only the second, from
            // Page properties, runs the cases.
            if (page.timesRun() == 1) {
                ok->click();
                return;
            }
            tamdesk::test::activate(dialog);
            for (const auto& c : cases) {
                SCOPED_TRACE(c.typed);
                auto* edit = tamdesk::test::child<QLineEdit>(dialog, c.field);
                // Each bad value is undone after its case, so every case meets otherwise valid
                // sizes and only one message is expected.
                const QString kept = edit->text();
                const std::size_t asked = responder.requests().size();
                responder.thenButton(l10n::MsgButton::Ok);
                tamdesk::test::typeInto(edit, c.typed);
                ok->click();
                // Lets the message and the refocus happen before the checks.
                QCoreApplication::processEvents();
                ASSERT_EQ(responder.requests().size(), asked + 1);
                EXPECT_EQ(responder.requests().back().text, QString::fromUtf8(language == 10 ? c.english : c.french));
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QWidget*>(c.focus));
                edit->setText(kept);
            }
            // A valid length of 14 closes the dialog without a message and is what the table must
            // hold afterwards.
            tamdesk::test::child<QLineEdit>(dialog, "TamborelDBEdit6")->setText("14");
            ok->click();
        });
        runMaintenanceForm("hx49", "Thx49_frm", [&](QWidget* form) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return page.timesRun() > 0; }));
            QCoreApplication::processEvents();
            trigger(tamdesk::test::child<QWidget>(form, "Header_section"), "SectionMenu", "Pageproperties1");
            EXPECT_EQ(page.timesRun(), 2);
        });
        // One message per case and none for the valid 14.
        EXPECT_EQ(responder.requests().size(), std::size(cases));
        EXPECT_DOUBLE_EQ(rows(companyFolder(1), "arecfrm1").at(0).at("Arecfrm1_page_len").toDouble(), 14);
    }
}

// With the international setting on, the cheque designer is titled with "check". Its footer has no
// image action, and a label added there is stored in band 3 of apchqfrm.
TEST_F(DesignerTest, ChequeDesignerHasNoPictureAndSavesBandsOneToThree)
{
    ConfirmPage page("Thx50_frm1");
    settings::write(settings::keys::Intl, "y");
    runMaintenanceForm("hx50", "Thx50_frm", [&](QWidget* form) {
        page.waitForSheet();
        EXPECT_EQ(form->windowTitle(), "Maintenance of check format"); // the international wording
        QWidget* stub = tamdesk::test::child<QWidget>(form, "Footer_section");
        EXPECT_EQ(stub->findChild<QMenu*>("SectionMenu")->findChild<QAction*>("AddImage1"), nullptr);
        trigger(stub, "SectionMenu", "Add1");
    });
    const auto stored = rows(companyFolder(1), "apchqfrm");
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const auto& row) {
                  return row.at("Apchqfrm_field").toText() == "Label" && row.at("Apchqfrm_band").toText() == "3";
              }),
              1);
}

// Choosing another document type saves the one being left; choosing it again shows the label.
TEST_F(DesignerTest, DocumentTypesAreSavedBeforeAnotherIsLoaded)
{
    // Format_type_box offers the document types and hides once one is chosen. The label added for
    // type 1 must survive a switch to type 3 and back, and only fa1frm may store it.
    ConfirmPage page("Thx51_frm1");
    runMaintenanceForm("hx51", "Thx51_frm", [&](QWidget* form) {
        QWidget* choice = tamdesk::test::child<QWidget>(form, "Format_type_box");
        EXPECT_TRUE(choice->isVisible());
        tamdesk::test::child<QRadioButton>(form, "Format_type1")->click();
        EXPECT_FALSE(choice->isVisible());
        QWidget* footer = tamdesk::test::child<QWidget>(form, "Footer_section");
        trigger(footer, "SectionMenu", "Add1");
        // After Button1 the footer stays disabled until a type is chosen again.
        tamdesk::test::child<QPushButton>(form, "Button1")->click();
        EXPECT_FALSE(footer->isEnabled());
        tamdesk::test::child<QRadioButton>(form, "Format_type3")->click();
        EXPECT_TRUE(footer->isEnabled());
        // Type 3 loads its own layout, without the label just added to type 1.
        for (DesignerElement* element : elements(footer))
            EXPECT_NE(element->text(), "Label");
        tamdesk::test::child<QPushButton>(form, "Button1")->click();
        tamdesk::test::child<QRadioButton>(form, "Format_type1")->click();
        const auto labels = elements(footer);
        EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [](auto* e) { return e->text() == "Label"; }), 1);
    });
    const auto invoice = rows(companyFolder(1), "fa1frm");
    EXPECT_EQ(std::count_if(invoice.begin(), invoice.end(),
                            [](const auto& row) { return row.at("Fafrm_field").toText() == "Label"; }),
              1);
    const auto quote = rows(companyFolder(1), "fa3frm");
    EXPECT_EQ(std::count_if(quote.begin(), quote.end(),
                            [](const auto& row) { return row.at("Fafrm_field").toText() == "Label"; }),
              0);
}

namespace {

// Saves a window's image when TAMDESK_LOOK_DIR names a folder, for a person to look at.
void keepImage(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAMDESK_LOOK_DIR");
    // An unset or empty variable saves nothing.
    if (!folder.isEmpty())
        window->grab().save(folder + "/" + name + ".png");
}

// Every visible button shows a caption or a glyph with its hint, and nothing is cut off.
void expectButtonsShown(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Buttons hidden within the window, and the tab bar's own buttons, are left out.
        if (!button->isVisibleTo(window) || button->parent()->inherits("QTabBar"))
            continue;
        const bool caption = !button->text().trimmed().isEmpty();
        EXPECT_TRUE(caption || !button->icon().isNull()) << button->objectName().toStdString();
        // Width is compared with the text's advance in the button's own font; a glyph-only button
        // must carry a tooltip.
        if (caption)
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << button->objectName().toStdString();
        else
            EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    }
}

} // namespace

TEST_F(DesignerTest, FormsAndDialogsInBothLanguages)
{
    // Runs each language in turn; each dialog is checked for clipped buttons and for where the
    // focus starts, then confirmed.
    for (const int language : {10, 21062}) {
        SCOPED_TRACE(language);
        link.Link_language = language;
        const QString suffix = language == 10 ? "en" : "fr";
        ui::WindowShownHook page("Thx49_frm1", [&](QWidget* dialog) {
            keepImage(dialog, "page-" + suffix);
            expectButtonsShown(dialog);
            EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QWidget*>("TamborelDBEdit3"));
            tamdesk::test::child<QPushButton>(dialog, "OKBtn")->click();
        });
        ui::WindowShownHook label("Thx49_frm2", [&](QWidget* dialog) {
            keepImage(dialog, "label-" + suffix);
            expectButtonsShown(dialog);
            EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QWidget*>("Field_name"));
            // A position that is not a whole number gives way to the one it replaced when the field
            // is left (the focus events are sent as the window system would).
            auto* x = tamdesk::test::child<QLineEdit>(dialog, "Pos_x");
            const QString before = x->text();
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(x, &in);
            // 12x is typed between the two events, so the check happens on leaving the field, not
            // on typing.
            x->setText("12x");
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(x, &out);
            EXPECT_EQ(x->text(), before);
            tamdesk::test::child<QPushButton>(dialog, "OKBtn")->click();
        });
        ui::WindowShownHook image("Thx49_frm3", [&](QWidget* dialog) {
            keepImage(dialog, "image-" + suffix);
            expectButtonsShown(dialog);
            EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit1"));
            tamdesk::test::child<QPushButton>(dialog, "OKBtn")->click();
        });
        runMaintenanceForm("hx49", "Thx49_frm", [&](QWidget* form) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return page.timesRun() > 0; }));
            QCoreApplication::processEvents();
            keepImage(form, "hx49-" + suffix);
            expectButtonsShown(form);
            QWidget* header = tamdesk::test::child<QWidget>(form, "Header_section");
            // Properties on the first header element opens the label dialog. AddImage1 appends a
            // picture that becomes the last element, and its Properties opens the image dialog, so
            // each hook runs once.
            trigger(elements(header).front(), "ElementMenu", "Properties1");
            trigger(header, "SectionMenu", "AddImage1");
            DesignerElement* picture = elements(header).back();
            ASSERT_TRUE(picture->isPicture());
            trigger(picture, "ElementMenu", "Properties1");
            // The sample has no picture in the program folder: the control stays empty and the
            // layout keeps no picture bytes.
            trigger(picture, "ElementMenu", "Delete1");
        });
        EXPECT_EQ(label.timesRun(), 1);
        EXPECT_EQ(image.timesRun(), 1);
        // A snapshot taken before hx51 runs, compared after Exit.
        const auto invoices = rows(companyFolder(1), "fa1frm");
        ui::WindowShownHook choice("Thx51_frm", [&](QWidget* form) {
            keepImage(form, "hx51-" + suffix);
            expectButtonsShown(form);
            EXPECT_EQ(form->focusWidget(), form->findChild<QWidget*>("Format_type1"));
            tamdesk::test::child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule("hx51");
        EXPECT_EQ(rows(companyFolder(1), "fa1frm"), invoices); // Exit before a type is chosen saves nothing
    }
}

// Opening the designer and leaving by Exit moves nothing: a label at every left of a section's
// width, at tops all down the section, is stored again exactly where it was.
TEST_F(DesignerTest, OpeningAndExitingStoresEveryPositionAsItWas)
{
    // The tops are converted with the primary screen's logical vertical dpi.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    formlayout::FormLayout stored;
    // Stores 1101 labels: left runs from 0 to 1100 and the top cycles through 0 to 299, all
    // through the layout helpers, so any rounding between inches and pixels shows up as a moved
    // label.
    for (int left = 0; left <= 1100; ++left)
        stored.labels.push_back({"Label", formlayout::Section::Detail, formlayout::lineFromTop(left % 300, dpi),
                                 formlayout::positionFromLeft(left), formlayout::LabelFont{0, 10, 0}});
    // A separate owner and database write the layout straight into the company folder before the
    // designer opens it.
    db::Owner owner;
    db::Database company(owner, companyFolder(1));
    company.open();
    formlayout::saveLayout(company, formlayout::statementLayout(), stored);

    ConfirmPage page("Thx49_frm1");
    runMaintenanceForm("hx49", "Thx49_frm", [&](QWidget* form) {
        page.waitForSheet();
        EXPECT_EQ(elements(tamdesk::test::child<QWidget>(form, "Detail_section")).size(), stored.labels.size());
        tamdesk::test::child<QPushButton>(form, "Exit_btn")->click();
    });

    const formlayout::FormLayout again = formlayout::readLayout(company, formlayout::statementLayout());
    ASSERT_EQ(again.labels.size(), stored.labels.size());
    int moved = 0;
    // Positions and lines are compared exactly, not within a tolerance.
    for (std::size_t i = 0; i < stored.labels.size(); ++i)
        if (again.labels[i].position != stored.labels[i].position || again.labels[i].line != stored.labels[i].line)
            ++moved;
    EXPECT_EQ(moved, 0) << "of " << stored.labels.size();
}

// Labels paint blue text on light grey; any button pressed on a label marks it yellow, a left
// release takes the mark off, a right click's release leaves it (its menu is about that label).
// Counted on the rendered sheet.
TEST_F(DesignerTest, LabelsPaintBlueOnLightGreyAndAPressedLabelYellow)
{
    // blue counts strongly blue pixels, lightGrey counts neutral greys from 180 to 240, yellow
    // counts near-full red and green with little blue, and all is the pixel total.
    struct Pixels {
        int blue = 0, lightGrey = 0, yellow = 0, all = 0;
    };
    const auto rendered = [](QWidget* label) {
        // Grabbing the parent over the label's rectangle captures what the sheet paints there.
        const QImage image = label->parentWidget()->grab(label->geometry()).toImage();
        Pixels pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                ++pixels.all;
                pixels.blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
                pixels.lightGrey += c.red() == c.green() && c.green() == c.blue() && c.red() >= 180 && c.red() <= 240;
                pixels.yellow += c.red() > 230 && c.green() > 230 && c.blue() < 60;
            }
        return pixels;
    };
    ConfirmPage page("Thx49_frm1");
    runMaintenanceForm("hx49", "Thx49_frm", [&](QWidget* form) {
        page.waitForSheet();
        QWidget* header = tamdesk::test::child<QWidget>(form, "Header_section");
        trigger(header, "SectionMenu", "Add1");
        DesignerElement* label = elements(header).back();
        // Wide letters give enough text to pass the blue count of more than 20 pixels.
        label->setLabelText("MMMM WWWW");
        Pixels seen = rendered(label);
        EXPECT_GT(seen.blue, 20);
        EXPECT_GT(seen.lightGrey, seen.all / 2);
        EXPECT_EQ(seen.yellow, 0);

        mouse(label, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        seen = rendered(label);
        // More than half the area turns yellow while the text stays blue.
        EXPECT_GT(seen.yellow, seen.all / 2);
        EXPECT_GT(seen.blue, 20);
        mouse(label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
        EXPECT_EQ(rendered(label).yellow, 0);

        mouse(label, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
        mouse(label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
        // seen still holds the counts from the press, so its total serves as the area here.
        EXPECT_GT(rendered(label).yellow, seen.all / 2);
        mouse(label, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        mouse(label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
        EXPECT_EQ(rendered(label).yellow, 0);
        // Optionally saves an image of the whole header for a person to look at.
        if (const QByteArray folder = qgetenv("TAMDESK_RENDER_DIR"); !folder.isEmpty())
            header->grab().save(QString::fromLocal8Bit(folder) + "/designer-labels.png");
    });
}

// Another workstation holds the company's statement layout open: this one is told so and the
// designer ends without writing anything.
TEST_F(DesignerTest, ASecondWorkstationIsToldInsteadOfOverwritingTheLayout)
{
    // A second owner opening the same company folder stands for another workstation; locking the
    // first record of arecfrm1 holds the statement layout.
    db::Owner otherWorkstation;
    db::Database held(otherWorkstation, companyFolder(1));
    held.open();
    db::Dataset page(held);
    page.setTableName("arecfrm1");
    page.open();
    page.first();
    const auto lock = held.lockRecord("arecfrm1", page.bookmark());
    // A snapshot to show that the designer writes nothing.
    const auto before = rows(companyFolder(1), "arecfrm");

    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    ConfirmPage dialog("Thx49_frm1");
    // French, so the refusal is expected in French.
    link.Link_language = 21062;
    runModule("hx49");
    // The page dialog never appears; exactly one message does, quoting the French text configured
    // in hx49.
    EXPECT_EQ(dialog.timesRun(), 0);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_TRUE(responder.requests()[0].text.contains("un autre poste")) << responder.requests()[0].text.toStdString();
    EXPECT_EQ(rows(companyFolder(1), "arecfrm"), before);
}

// A test print stores the layout and previews it; closing the designer by its close box afterwards
// keeps what the test print stored.
TEST_F(DesignerTest, ATestPrintStoresTheLayoutAndPreviewsTheSampleStatements)
{
    // The preview hook records the page label and title, then closes the preview. The designer
    // hook adds a footer label, asks for a test print, then rejects the form as its close box
    // would.
    ConfirmPage page("Thx49_frm1");
    QString pages;
    QString title;
    ui::WindowShownHook preview("PreviewWindow", [&](QWidget* window) {
        pages = tamdesk::test::child<QLabel>(window, "PageLabel")->text();
        title = window->windowTitle();
        tamdesk::test::child<QPushButton>(window, "CloseButton")->click();
    });
    ui::WindowShownHook designer("Thx49_frm", [&](QWidget* form) {
        page.waitForSheet();
        QWidget* footer = tamdesk::test::child<QWidget>(form, "Footer_section");
        trigger(footer, "SectionMenu", "Add1");
        trigger(footer, "SectionMenu", "Testprint1");
        // reject stands for the close box, not Exit, so the label can only be stored by the test
        // print.
        static_cast<QDialog*>(form)->reject();
    });
    runModule("hx49");
    EXPECT_EQ(preview.timesRun(), 1);
    EXPECT_FALSE(pages.isEmpty());
    // The preview's title must not be an object name such as those beginning with Thx.
    EXPECT_FALSE(title.startsWith("Thx")) << "titled as the designer, not by an object name: " << title.toStdString();
    const auto stored = rows(companyFolder(1), "arecfrm");
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const auto& row) {
                  return row.at("Arecfrm_field").toText() == "Label" && row.at("Arecfrm_band").toText() == "F";
              }),
              1);
}
