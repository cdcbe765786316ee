#pragma once
// Prints the image of a window (the print-screen buttons and the error form's printer button) on
// the default printer; with no printer installed, offers to save it as a PDF file instead.
class QWidget;

namespace tamdesk::kit {

void printFormImage(QWidget* window);

} // namespace tamdesk::kit
