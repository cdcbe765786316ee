#pragma once
// A journal entry's lines typed as a person types them, in the cells of the entry's lines grid:
// "+" opens a line with the focus in its account, Tab goes along the line.
#include "Typing.h"

#include "kit/DBNavigator.h"
#include "kit/TTamborelDBGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>

namespace tamdesk::gl::test {

inline kit::TTamborelDBGrid* linesGrid(QWidget* form)
{
    auto* grid = form->findChild<kit::TTamborelDBGrid*>("DBGrid1");
    EXPECT_NE(grid, nullptr) << "no DBGrid1";
    return grid;
}

// Where the keys go: the field of the grid's current cell when the grid or a cell of it has the
// focus, else the focused control's name.
inline std::string focusedIn(QWidget* form)
{
    QWidget* focus = QApplication::focusWidget();
    kit::TTamborelDBGrid* grid = linesGrid(form);
    if (focus && (focus == grid || grid->isAncestorOf(focus)))
        return grid->fieldName(grid->currentIndex().column()).toStdString();
    return focus ? focus->objectName().toStdString() : "";
}

// Tab (or Shift+Tab) along the line until the cell of `field`.
inline void tabToCell(QWidget* form, const char* field, bool back = false)
{
    for (int tabs = 0; tabs < 4 && focusedIn(form) != field; ++tabs)
        kit::test::pressKey(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(focusedIn(form), field);
}

// Adds a line with "+", clicked as the mouse does, and types along it: the account, Tab to the
// side's cell, its amount, and Tab to store it.
inline void addLine(QWidget* form, const char* account, const char* side, const char* amount)
{
    QTest::mouseClick(form->findChild<kit::TDBNavigator*>("DBNavigator2")->button(kit::TDBNavigator::Button::Insert),
                      Qt::LeftButton);
    kit::test::settle();
    ASSERT_EQ(focusedIn(form), "Jgld_account");
    kit::test::typeKeys(account);
    tabToCell(form, side);
    kit::test::typeKeys(amount);
    kit::test::pressKey(Qt::Key_Tab);
}

} // namespace tamdesk::gl::test
