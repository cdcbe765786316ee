#pragma once
// StatementEditor: the rich-text area of a statement template. Tags and page breaks stay whole:
// a selection is widened so that it never cuts one, Backspace and Delete next to one remove all of
// it, and a key typed inside one goes after it. What is typed is black.
#include <QTextEdit>

namespace tamdesk::gl {

class StatementEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit StatementEditor(QWidget* parent = nullptr);

    // Widens the selection so that it cuts no tag or page break.
    void snapSelection();
    // Left aligned; Arial 10, black, not bold, italic or underlined.
    void resetTypingAttributes();
    // The statement's text as stored, and back; a stored text nesting tables too deep leaves the
    // editor empty, showing the refusal in its place.
    QString templateHtml() const;
    void setTemplateHtml(const QString& html);

    void cutSnapped();
    void copySnapped();
    void pasteSnapped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Pasted or dropped rich text that nests tables too deep is refused with a message.
    void insertFromMimeData(const QMimeData* source) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

signals:
    void doubleClicked();

private:
    void typeInBlack();
};

} // namespace tamdesk::gl
