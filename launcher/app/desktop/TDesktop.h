#pragma once
// The launcher's desktop: the wallpaper that fills the main window, with the five list buttons and
// the user's shortcuts standing on it and the five list panels over it. It knows what the user
// changed, hands its layout out as a DesktopState to be kept, and takes a kept one back.
#include "DesktopLayout.h"
#include "ShortcutOptions.h"
#include "TWallpaper.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class QAction;
class QPlainTextEdit;

namespace tamdesk::db {
class Database;
class Dataset;
class DataSource;
class Owner;
} // namespace tamdesk::db

namespace tamdesk::launcher::desktop {

class TListPanel;
class TTransparentButton;

// What the desktop asks of the launcher.
struct DesktopServices {
    std::function<bool(const std::string& code)> mayStart; // the user's right, by the option's bit
    std::function<void(const QString& code)> runOption;    // starts an option as a menu item does
    std::function<std::filesystem::path()> companyFolder;  // empty when no company is linked
    std::function<std::vector<ShortcutOption>()> shortcutOptions;
    QString programFolder;
    bool payroll = false; // payroll is switched on: the employee list's button shows
};

class TDesktop : public TWallpaper {
public:
    TDesktop(db::Owner& owner, DesktopServices services, QWidget* parent = nullptr);
    ~TDesktop() override;

    bool changed() const { return changed_; }
    void markChanged() { changed_ = true; }

    // The layout as it stands, the list buttons with their designed glyphs even before any painting.
    DesktopState capture();
    // Replaces the buttons and lays the panels out as `state` says. A shortcut to an option the
    // user may not start is left out; a panel of a list the user may not display stays closed.
    void apply(const DesktopState& state);

    QMenu* popupMenu() const { return popup_; }
    QAction* bannerItem() const { return banner_; }
    TListPanel* panel(int index) const { return panels_[std::size_t(index)]; }
    TTransparentButton* button(const QString& name) const;

    // Handlers of the desktop's menu items and buttons.
    void Shortcut1Click();
    void Properties1Click(QObject* component);
    void Changeproperties1Click();
    void DeleteShortCutClick(QObject* component);
    void toggleList(int index);
    void enlargePanel(int index);
    void reducePanel(int index);
    // The company changed: open lists show the new company's rows.
    void companyChanged();
    void recaption();
    // Puts the picture of `file` on the wallpaper; false, with the wallpaper unchanged, when the
    // file is missing, cannot be read as a picture or is too large to be one.
    bool loadWallpaper(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTransparentButton* addListButton(int index);
    void drawListGlyphs();
    TTransparentButton* makeButton(const QString& name);
    void wireButton(TTransparentButton* button);
    bool openList(int index);
    void closeList(int index);
    void showColumnTitles(int index);
    int columnSection(int index, const QString& field) const;
    std::vector<ColumnState> columnWidths(int index) const;
    void showColumnWidths(int index);
    void gridMouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void gridInsert(int index);
    void startDrag(QWidget* source, const QString& text);
    ButtonState captureButton(const TTransparentButton& button) const;
    void applyButton(TTransparentButton& button, const ButtonState& state);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    db::Owner& owner_;
    DesktopServices services_;
    bool changed_ = false;
    bool listGlyphsDrawn_ = false;
    QMenu* popup_;
    QAction* properties_;
    QAction* shortcut_;
    QAction* deleteShortcut_;
    QAction* banner_;
    QPlainTextEdit* olelines_;
    std::array<TListPanel*, 5> panels_{};
    std::unique_ptr<db::Database> company_;
    std::array<std::unique_ptr<db::Dataset>, 4> tables_;
    std::array<std::unique_ptr<db::DataSource>, 4> sources_;
    std::array<std::vector<ColumnState>, 4> keptWidths_; // a list's column widths while it is closed
};

} // namespace tamdesk::launcher::desktop
