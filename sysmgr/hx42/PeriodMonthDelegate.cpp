/*
 * Edits the month cell of the period grid with an editable combo box of the current language's
 * twelve month names. The cell's text is put into the box as it stands, even when it names no
 * month, and the box's text, picked or typed, goes back to the model unchecked.
 */
#include "PeriodMonthDelegate.h"

#include "l10n/Language.h"
#include "l10n/LanguageManager.h"

#include <QComboBox>

namespace tamdesk::sysmgr {

QStringList PeriodMonthDelegate::monthNames(int language)
{
    if (language == l10n::French)
        return {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    return {"January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
}

QWidget* PeriodMonthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QComboBox(parent);
    editor->setObjectName("Month_picklist");
    editor->setEditable(true);
    editor->addItems(monthNames(l10n::currentLanguage()));
    return editor;
}

void PeriodMonthDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The cast holds because createEditor makes every editor a QComboBox.
    static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
}

void PeriodMonthDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
}

} // namespace tamdesk::sysmgr
