#pragma once
// A PDF a test had written (printed, exported) read back by independent readers, as a person
// checks paper: its text as pdftotext lays it out, and the pictures pdfimages finds in it. A reader
// that does not finish, or fails, fails the test with what it said.
#include <QString>
#include <QStringList>

namespace tamdesk::test {

// What a reader of the poppler tools (pdftotext, pdfinfo, pdffonts, pdfimages) writes for `arguments`.
QString pdfToolOutput(const QString& tool, const QStringList& arguments);
// The text of every page, lines as laid out; each page ends with a form feed.
QString pdfText(const QString& file);
// One text per page, as laid out.
QStringList pdfPageTexts(const QString& file);
// How many pictures the file holds.
int pdfImageCount(const QString& file);

} // namespace tamdesk::test
