#include "kit/ServerWatch.h"

#include "db/LockManager.h"
#include "db/Owner.h"

#include <QCoreApplication>
#include <QEvent>

namespace tamdesk::kit {

// Keepalives find a dead connection within about eleven seconds; a look each second adds little.
ServerWatch::ServerWatch(db::Owner& owner) : owner_(owner)
{
    timer_.setInterval(pace_.intervalMs());
    connect(&timer_, &QTimer::timeout, this, &ServerWatch::look);
    timer_.start();
    sinceLastLook_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

ServerWatch::~ServerWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ServerWatch::eventFilter(QObject*, QEvent* event)
{
    // A key is offered to the shortcuts before it is pressed: the first of the two looks.
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (event->spontaneous() && pace_.looksAtUserAction(sinceLastLook_.elapsed()))
            look();
        break;
    default:
        break;
    }
    return false;
}

// A look never waits for the server: a session being made is taken a step further at each look,
// the looks close together until it is made or given up.
void ServerWatch::look()
{
    const bool made = owner_.makeLostConnectionsAgain({}, db::ConnectWait::NoWait);
    sinceLastLook_.restart();
    if (owner_.connecting()) {
        timer_.start(kitcore::ServerWatchPace::connectingMs);
        return;
    }
    // A work schema, as a record lock, is free to others until its session is made again.
    pace_.after(made, db::LockManager::instance().holdsServerRecords(owner_.id()) || owner_.holdsServerWorkTables());
    timer_.start(pace_.intervalMs());
}

} // namespace tamdesk::kit
