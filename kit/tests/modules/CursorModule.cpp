// A module that notes the application's cursor while its library loads and while its entry runs.
#include "kit/core/LinkSection.h"
#include "kit/core/ModuleMarks.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The shape of the application's override cursor, -1 when there is none.
int overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

const int atLoad = overrideShape(); // runs while the loader loads the library
int atCall = -2;

} // namespace

extern "C" int CursorAtLoad()
{
    return atLoad;
}

extern "C" int CursorAtCall()
{
    return atCall;
}

TAMDESK_MODULE_MARKS("cursorprobe")

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection)
{
    atCall = overrideShape();
    return -1;
}
