#pragma once
// TUserSecurityManager: a user's rights (kit/core/UserRights.h) bound to a row. The manager follows
// the current row of a data source, answers whether an option may be used, marks menus enabled or
// visible from the bits, and writes changed bits back into the field when the row is posted.
#include "kit/core/UserRights.h"

#include "db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tamdesk::db {
class Dataset;
class Field;
} // namespace tamdesk::db

namespace tamdesk::kit {

class TUserSecurityManager : public QObject {
public:
    static constexpr int RightsSize = kitcore::UserRights::Size;
    using Rights = kitcore::UserRights::Bytes;

    explicit TUserSecurityManager(QObject* parent = nullptr);

    // The bit of an option; bits beyond the 1600 of the field are no right at all.
    static int rightBit(std::uint8_t menu, std::uint8_t group, std::uint8_t item);

    bool HasRight(std::uint8_t menu, std::uint8_t group, std::uint8_t item) const;
    // Sets or clears an option's bit and marks the rights modified (written back at the next post).
    // An option whose bit lies beyond the field is refused (std::out_of_range).
    void SetRight(std::uint8_t menu, std::uint8_t group, std::uint8_t item, bool value);

    // For each submenu S from fromIndex to toIndex of a menu bar or menu (group firstGroup + the
    // distance from fromIndex), sets each child action of S (separators included) enabled
    // (enableMode) or visible from its right. The menu number is the "tag" property of `menu`.
    void MarkMenu(QWidget* menu, int fromIndex, int firstGroup, int toIndex, bool enableMode) const;
    // The same for one top-level menu, whose "tag" property is the menu number.
    void MarkTMenu(QMenu* menu, int fromIndex, int firstGroup, int toIndex, bool enableMode) const;

    // The data source whose current row is followed, and the bytes field (at least 200 bytes;
    // a shorter field is not linked) that holds the rights.
    void setDataSource(db::DataSource* source);
    void setBytesField(const QString& fieldName);
    // Fired after the rights were loaded from a row.
    std::function<void()> OnDataChanged;

    // The row's rights into memory (zeros for a null field); the rights into the row's field.
    void LoadRights();
    void SaveRights();

    const Rights& rights() const { return rights_.bytes(); }
    const kitcore::UserRights& userRights() const { return rights_; }
    // Takes the rights of a row: a null or short value yields zeros where it holds nothing.
    void setRights(const std::vector<std::uint8_t>& bytes);
    void setUserRights(const kitcore::UserRights& rights) { rights_ = rights; }
    bool isModified() const { return modified_; }

private:
    db::Field* bytesField() const;
    void recordChanged();
    void fieldChanged(db::Field* field);
    void hookPost();

    void markActions(const QList<QAction*>& submenus, int menuNumber, int fromIndex, int firstGroup,
                     int toIndex, bool enableMode) const;

    kitcore::UserRights rights_;
    bool modified_ = false;
    QPointer<db::DataSource> source_;
    QString fieldName_;
    db::Dataset* hookedDataset_ = nullptr;
    std::optional<std::int64_t> loadedRecord_; // the row the rights were loaded from
};

} // namespace tamdesk::kit
