#pragma once
// The month column of the period grid: edited with a pick list of the twelve month names of the
// current language, in which any other text may also be typed.
#include <QStyledItemDelegate>

namespace tamdesk::sysmgr {

class PeriodMonthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QStringList monthNames(int language);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace tamdesk::sysmgr
