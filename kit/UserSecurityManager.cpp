/*
 * Keeps one user's rights bits in memory, tied to a bytes field of the data source's current row.
 * Signals from the source reach recordChanged, which reloads the bits unless the row under edit
 * holds unposted changes. SetRight marks the bits modified, and a beforePost hook writes them back
 * just before the row is stored. The menu methods only read the bits.
 */
#include "kit/UserSecurityManager.h"

#include "db/Dataset.h"
#include "db/Field.h"
#include "ui/Guard.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <algorithm>

namespace tamdesk::kit {

namespace {
// A menu without a "tag" property reads as menu 0, since an invalid QVariant converts to 0.
int menuTag(const QObject* object)
{
    return object->property("tag").toInt();
}
} // namespace

TUserSecurityManager::TUserSecurityManager(QObject* parent) : QObject(parent) {}

int TUserSecurityManager::rightBit(std::uint8_t menu, std::uint8_t group, std::uint8_t item)
{
    return kitcore::UserRights::bit(menu, group, item);
}

bool TUserSecurityManager::HasRight(std::uint8_t menu, std::uint8_t group, std::uint8_t item) const
{
    return rights_.has(menu, group, item);
}

void TUserSecurityManager::SetRight(std::uint8_t menu, std::uint8_t group, std::uint8_t item, bool value)
{
    rights_.set(menu, group, item, value);
    // Reached only when set did not throw, so a refused bit leaves the modified flag as it was.
    modified_ = true;
}

void TUserSecurityManager::setRights(const std::vector<std::uint8_t>& bytes)
{
    rights_ = kitcore::UserRights(bytes);
}

void TUserSecurityManager::setDataSource(db::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) {
        connect(source, &db::DataSource::dataChanged, this, [this] { ui::guarded([this] { recordChanged(); }); });
        connect(source, &db::DataSource::stateChanged, this, [this] { ui::guarded([this] { recordChanged(); }); });
        connect(source, &db::DataSource::fieldChanged, this,
                [this](db::Field* field) { ui::guarded([this, field] { fieldChanged(field); }); });
    }
    // With no loaded row remembered, recordChanged treats the current row as another row and
    // reloads it. An inserted row or an empty dataset also counts as no row, so modified bits
    // there are kept.
    loadedRecord_.reset();
    recordChanged();
}

void TUserSecurityManager::setBytesField(const QString& fieldName)
{
    fieldName_ = fieldName;
    loadedRecord_.reset();
    recordChanged();
}

db::Field* TUserSecurityManager::bytesField() const
{
    db::Dataset* dataset = source_ ? source_->dataset() : nullptr;
    if (!dataset || !dataset->isOpen() || fieldName_.isEmpty())
        return nullptr;
    db::Field* field = dataset->findField(fieldName_.toStdString());
    // A field shorter than the rights counts as no field, so loading, saving and the post hook all
    // do nothing.
    return field && field->size() >= RightsSize ? field : nullptr;
}

void TUserSecurityManager::LoadRights()
{
    db::Field* field = bytesField();
    if (!field)
        return;
    // setRights leaves modified_ alone; recordChanged and fieldChanged clear it before calling
    // here.
    setRights(field->isNull() ? std::vector<std::uint8_t>{} : field->asBytes());
    if (OnDataChanged)
        OnDataChanged();
}

void TUserSecurityManager::SaveRights()
{
    if (db::Field* field = bytesField())
        field->setAsBytes(db::Bytes(rights_.bytes().begin(), rights_.bytes().end()));
}

// Another row became current, or the row was re-read: its rights replace those in memory, except
// while the open row holds changed bits that are not yet posted.
void TUserSecurityManager::recordChanged()
{
    db::Field* field = bytesField();
    if (!field)
        return;
    hookPost();
    db::Dataset& dataset = field->dataset();
    const bool editing = dataset.isEditing();
    // A row being inserted, and an empty dataset, have no bookmark and count as no row. Example:
    // while row 7 is edited after a SetRight, another signal for row 7 keeps the changed bits,
    // while one for row 8 reloads and drops them.
    const std::optional<std::int64_t> record =
        dataset.state() == db::DatasetState::Insert || dataset.isEmpty() ? std::nullopt
                                                                           : std::optional(dataset.bookmark());
    if (editing && modified_ && record == loadedRecord_)
        return;
    loadedRecord_ = record;
    modified_ = false;
    LoadRights();
}

void TUserSecurityManager::fieldChanged(db::Field* field)
{
    // The bytes field itself changed in the row, so its value replaces any unposted bits in
    // memory.
    if (field && field == bytesField()) {
        modified_ = false;
        LoadRights();
    }
}

// The changed bits go into the row just before it is stored.
void TUserSecurityManager::hookPost()
{
    db::Dataset* dataset = source_ ? source_->dataset() : nullptr;
    if (!dataset || dataset == hookedDataset_)
        return;
    hookedDataset_ = dataset;
    QPointer<TUserSecurityManager> self(this);
    // Chains onto any previous handler and runs it first. The QPointer makes the closure add
    // nothing once the manager is destroyed, since the dataset may outlive it.
    dataset->beforePost = [self, previous = dataset->beforePost](db::Dataset& posted) {
        if (previous)
            previous(posted);
        if (self && self->modified_ && self->bytesField()) {
            self->SaveRights();
            self->modified_ = false;
        }
    };
}

void TUserSecurityManager::MarkMenu(QWidget* menu, int fromIndex, int firstGroup, int toIndex,
                                    bool enableMode) const
{
    markActions(menu->actions(), menuTag(menu), fromIndex, firstGroup, toIndex, enableMode);
}

void TUserSecurityManager::MarkTMenu(QMenu* menu, int fromIndex, int firstGroup, int toIndex,
                                     bool enableMode) const
{
    markActions(menu->actions(), menuTag(menu), fromIndex, firstGroup, toIndex, enableMode);
}

void TUserSecurityManager::markActions(const QList<QAction*>& submenus, int menuNumber, int fromIndex,
                                       int firstGroup, int toIndex, bool enableMode) const
{
    // Only indexes that exist are visited, from max(fromIndex, 0) to toIndex. An entry without a
    // submenu is skipped but still takes up a group number; for example, with fromIndex 2 and
    // firstGroup 5, the submenu at index 4 uses group 7.
    for (int s = std::max(fromIndex, 0); s <= toIndex && s < submenus.size(); ++s) {
        const QMenu* submenu = submenus[s]->menu();
        if (!submenu)
            continue;
        const int group = firstGroup + (s - fromIndex);
        const QList<QAction*> items = submenu->actions();
        for (int i = 0; i < items.size(); ++i) {
            // An item past index 255 cannot be named by a byte, so it is always disabled or
            // hidden.
            const bool allowed = i <= 255 && HasRight(static_cast<std::uint8_t>(menuNumber),
                                          static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(i));
            if (enableMode)
                items[i]->setEnabled(allowed);
            else
                items[i]->setVisible(allowed);
        }
    }
}

} // namespace tamdesk::kit
