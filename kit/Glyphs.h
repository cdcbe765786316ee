#pragma once
// The kit's button glyphs, drawn in code: the printer of the error form and the ten navigator
// glyphs. Each comes in an enabled and a disabled form.
#include <QIcon>

namespace tamdesk::kit {

enum class Glyph { Printer, First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

QIcon glyphIcon(Glyph glyph);

} // namespace tamdesk::kit
