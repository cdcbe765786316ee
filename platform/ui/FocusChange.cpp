#include "ui/FocusChange.h"

namespace tamdesk::ui {

namespace {
int depth = 0; // widgets live on the main thread alone
} // namespace

bool focusChanging() { return depth > 0; }

FocusChange::FocusChange() { ++depth; }

FocusChange::~FocusChange() { --depth; }

} // namespace tamdesk::ui
