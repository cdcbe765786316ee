#include "XInput.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xinput.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <bit>
#include <map>
#include <optional>
#include <vector>

// Xlib names its types and constants by macros (KeyPress, None, Bool, Status) that Qt's headers use
// as names of their own: included after all of them (and this file compiled alone, out of its
// library's batches).
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tamdesk::kit::test::x {
namespace {

// A connection of our own to the display the application runs on, once the application is made;
// nullptr on any other platform or when the server has no XTest.
Display* display()
{
    static Display* opened = nullptr;
    static bool tried = false;
    if (tried || !qGuiApp)
        return opened;
    tried = true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    opened = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (opened && !XTestQueryExtension(opened, &event, &error, &major, &minor)) {
        XCloseDisplay(opened);
        opened = nullptr;
    }
    return opened;
}

// What we send and what the toolkit receives travel on two connections. The server sends a client
// its events in the order it makes them, so a change to a property of a window of the toolkit's,
// made after the keys, reaches it after them: once it has that change, it has them. A click is
// different: the window manager holds the pointer's press until it has done with it (focus on
// click) and lets it go on later, so a click has arrived once the toolkit has its last release.
class Arrival : public QAbstractNativeEventFilter {
public:
    Arrival() : atom_(XInternAtom(display(), "_TAMDESK_TEST_INPUT_MARK", False))
    {
        int event = 0, error = 0;
        XQueryExtension(display(), "XInputExtension", &inputExtension_, &event, &error);
        window_.create();
        qGuiApp->installNativeEventFilter(this);
    }

    // The releases of the pointer's buttons the toolkit has had so far.
    long releases() const { return releases_; }

    // Sends what was queued and runs the event loop until the toolkit has handled it and, counted
    // from releases(), the `releases` wanted.
    void wait(long releases)
    {
        const long mark = ++sent_;
        XChangeProperty(display(), Window(window_.winId()), atom_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&mark), 1);
        XFlush(display());
        QTimer limit; // wakes the loop should what is awaited never come
        limit.setSingleShot(true);
        limit.start(5000);
        while ((received_ < sent_ || releases_ < releases) && limit.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (received_ < sent_)
            ADD_FAILURE() << "the keys sent through the X server did not arrive";
        else if (releases_ < releases)
            ADD_FAILURE() << "the click sent through the X server reached no window of the application";
        received_ = sent_;
        releases_ = std::max(releases_, releases);
        // The toolkit queues what it read as window system events: delivered here.
        QCoreApplication::processEvents();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            if (change->window == window_.winId() && change->atom == atom_)
                ++received_;
        } else if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            // The toolkit reads the pointer through XInput 2, from the device that moves the pointer
            // (the master) and from the one that sent the event: the master's is the one it acts on.
            const auto* device = static_cast<const xcb_input_button_release_event_t*>(message);
            if (device->extension == inputExtension_ && device->event_type == XCB_INPUT_BUTTON_RELEASE
                && device->deviceid != device->sourceid)
                ++releases_;
        }
        return false;
    }

private:
    QWindow window_; // never shown: its properties alone are used
    Atom atom_;
    int inputExtension_ = -1;
    long sent_ = 0;
    long received_ = 0;
    long releases_ = 0;
};

Arrival& arrival()
{
    static auto* one = new Arrival; // lives as long as the application
    return *one;
}

// The key that gives a key symbol: its key code and the modifiers its level needs.
struct Stroke {
    KeyCode code = 0;
    unsigned modifiers = 0;
};

// The keyboard of the display as its layout stands: which key and level give a symbol, which key
// holds each modifier.
class Keyboard {
public:
    Keyboard() { load(); }

    std::optional<Stroke> find(KeySym symbol) const
    {
        std::optional<Stroke> best;
        const auto consider = [&](KeyCode code, unsigned modifiers) {
            if (modifiers & toggles_)
                return; // Caps Lock and Num Lock would stay on
            if (!best || std::popcount(modifiers) < std::popcount(best->modifiers))
                best = Stroke{code, modifiers};
        };
        for (int code = map_->min_key_code; code <= map_->max_key_code; ++code) {
            if (XkbKeyNumGroups(map_, code) == 0)
                continue;
            const XkbKeyTypePtr type = XkbKeyKeyType(map_, code, 0);
            for (int level = 0; level < XkbKeyGroupWidth(map_, code, 0); ++level) {
                if (XkbKeySymEntry(map_, code, level, 0) != symbol)
                    continue;
                if (level == 0)
                    consider(KeyCode(code), 0);
                for (int i = 0; i < type->map_count; ++i)
                    if (type->map[i].active && type->map[i].level == level)
                        consider(KeyCode(code), type->map[i].mods.mask);
            }
        }
        return best;
    }

    // A key that gives nothing, made to give `symbol`: a character the layout has on no key.
    std::optional<Stroke> give(KeySym symbol)
    {
        for (int code = map_->max_key_code; code >= map_->min_key_code; --code) {
            if (XkbKeyNumSyms(map_, code) != 0)
                continue;
            XChangeKeyboardMapping(display(), code, 1, &symbol, 1);
            XSync(display(), False);
            load();
            return find(symbol);
        }
        return std::nullopt;
    }

    // The keys to hold down for the modifier bits of `mask`.
    std::vector<KeyCode> holding(unsigned mask) const
    {
        std::vector<KeyCode> keys;
        for (int bit = 0; bit < 8; ++bit)
            if (mask & (1u << bit))
                if (const KeyCode key = modifierKeys_[size_t(bit)])
                    keys.push_back(key);
        return keys;
    }

private:
    void load()
    {
        if (map_)
            XkbFreeKeyboard(map_, 0, True);
        map_ = XkbGetMap(display(), XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        XModifierKeymap* modifiers = XGetModifierMapping(display());
        const KeyCode numLock = XKeysymToKeycode(display(), XK_Num_Lock);
        toggles_ = LockMask;
        for (int bit = 0; bit < 8; ++bit) {
            modifierKeys_[size_t(bit)] = 0;
            for (int i = 0; i < modifiers->max_keypermod; ++i) {
                const KeyCode key = modifiers->modifiermap[bit * modifiers->max_keypermod + i];
                if (key && !modifierKeys_[size_t(bit)])
                    modifierKeys_[size_t(bit)] = key;
                if (key && key == numLock)
                    toggles_ |= 1u << bit;
            }
        }
        XFreeModifiermap(modifiers);
    }

    XkbDescPtr map_ = nullptr;
    unsigned toggles_ = LockMask;
    KeyCode modifierKeys_[8] = {};
};

Keyboard& keyboard()
{
    static auto* one = new Keyboard;
    return *one;
}

// A key pressed and released with `held` down around it, and the toolkit given time to take it.
void strike(KeyCode code, std::vector<KeyCode> held)
{
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    for (const KeyCode key : held)
        XTestFakeKeyEvent(display(), key, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    for (auto key = held.rbegin(); key != held.rend(); ++key)
        XTestFakeKeyEvent(display(), *key, False, CurrentTime);
    arrival().wait(0);
}

// The key symbol of a key the toolkit names.
std::optional<KeySym> symbolOf(Qt::Key key)
{
    static const std::map<Qt::Key, KeySym> named = {
        {Qt::Key_Tab, XK_Tab},           {Qt::Key_Backtab, XK_ISO_Left_Tab}, {Qt::Key_Return, XK_Return},
        {Qt::Key_Enter, XK_KP_Enter},    {Qt::Key_Escape, XK_Escape},        {Qt::Key_Backspace, XK_BackSpace},
        {Qt::Key_Delete, XK_Delete},     {Qt::Key_Insert, XK_Insert},        {Qt::Key_Home, XK_Home},
        {Qt::Key_End, XK_End},           {Qt::Key_Left, XK_Left},            {Qt::Key_Right, XK_Right},
        {Qt::Key_Up, XK_Up},             {Qt::Key_Down, XK_Down},            {Qt::Key_PageUp, XK_Prior},
        {Qt::Key_PageDown, XK_Next},     {Qt::Key_Space, XK_space},
    };
    if (const auto found = named.find(key); found != named.end())
        return found->second;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A); // the key itself; Shift is a modifier the caller names
    if (key > 0x20 && key < 0x7f)
        return KeySym(key); // a digit or a sign: its key symbol is its character
    return std::nullopt;
}

std::vector<KeyCode> modifierKeys(Qt::KeyboardModifiers modifiers)
{
    std::vector<KeyCode> keys;
    for (const auto& [modifier, symbol] : {std::pair{Qt::ShiftModifier, XK_Shift_L}, std::pair{Qt::ControlModifier, XK_Control_L},
                                           std::pair{Qt::AltModifier, XK_Alt_L}, std::pair{Qt::MetaModifier, XK_Super_L}})
        if (modifiers & modifier)
            keys.push_back(XKeysymToKeycode(display(), symbol));
    return keys;
}

} // namespace

bool available()
{
    return display() != nullptr;
}

bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<KeySym> symbol = symbolOf(key);
    const std::optional<Stroke> stroke = symbol ? keyboard().find(*symbol) : std::nullopt;
    if (!stroke)
        return false;
    std::vector<KeyCode> held = keyboard().holding(stroke->modifiers);
    for (const KeyCode k : modifierKeys(modifiers))
        held.push_back(k);
    strike(stroke->code, held);
    return true;
}

void typeCharacter(char32_t character)
{
    // Latin-1 characters are their own key symbols; the others are the Unicode ones.
    const KeySym symbol = character == U'\n'   ? KeySym(XK_Return)
                          : character == U'\t' ? KeySym(XK_Tab)
                          : (character >= 0x20 && character < 0x7f) || (character >= 0xa0 && character <= 0xff)
                              ? KeySym(character)
                              : KeySym(0x01000000 | character);
    std::optional<Stroke> stroke = keyboard().find(symbol);
    if (!stroke)
        stroke = keyboard().give(symbol);
    if (!stroke) {
        ADD_FAILURE() << "no key of the X keyboard can be given U+" << std::hex << unsigned(character);
        return;
    }
    strike(stroke->code, keyboard().holding(stroke->modifiers));
}

void click(const QPoint& global, int count)
{
    // A click at the place of one just before would make it a double click, which the caller did
    // not ask for: it waits until the first can have no second.
    static QElapsedTimer last;
    static QPoint lastPlace;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (last.isValid() && last.elapsed() < interval + 50
        && (global - lastPlace).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance())
        QTest::qWait(int(interval + 50 - last.elapsed()));
    const QPoint place = global * qGuiApp->devicePixelRatio();
    const long releases = arrival().releases() + count;
    XTestFakeMotionEvent(display(), DefaultScreen(display()), place.x(), place.y(), CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display(), Button1, True, CurrentTime);
        XTestFakeButtonEvent(display(), Button1, False, CurrentTime);
    }
    arrival().wait(releases);
    last.start();
    lastPlace = global;
}

} // namespace tamdesk::kit::test::x
