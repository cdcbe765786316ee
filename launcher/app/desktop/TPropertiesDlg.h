#pragma once
// A desktop button's properties: its caption, its option (or a list button's own name) and its
// icon, which a bitmap chosen in the program folder replaces.
#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::launcher::desktop {

class TPropertiesDlg : public QDialog {
public:
    TPropertiesDlg(const QString& programFolder, QWidget* parent = nullptr);

    void setButton(const QImage& glyph, const QString& caption, const QString& option);
    QString caption() const;
    // The chosen bitmap's file, when the icon was changed.
    bool iconChanged() const { return iconChanged_; }
    const QString& iconFile() const { return iconFile_; }

    void ChangeIconClick();

private:
    void recaption();
    void showPreview(const QImage& image);

    QString programFolder_;
    bool iconChanged_ = false;
    QString iconFile_;
    QLabel* preview_;
    QLineEdit* newCaption_;
    QLabel* option_;
    QPushButton* changeIcon_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The picture dialog: a bitmap that exists, chosen from the program folder; empty when cancelled.
QString choosePicture(QWidget* parent, const QString& programFolder);

} // namespace tamdesk::launcher::desktop
