#pragma once
// ServerWatch: while a module runs on a data server, looks whether the server ended one of the
// module's connections and makes it again, with the record locks it held (db::Owner), at the pace
// of kitcore::ServerWatchPace: on its own, and at the user's key or click, before the module reads
// through a connection the server ended.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "kit/core/ServerWatchPace.h"

namespace tamdesk::db {
class Owner;
}

namespace tamdesk::kit {

class ServerWatch : public QObject {
public:
    explicit ServerWatch(db::Owner& owner);
    ~ServerWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void look();

    db::Owner& owner_;
    QTimer timer_;
    QElapsedTimer sinceLastLook_;
    kitcore::ServerWatchPace pace_;
};

} // namespace tamdesk::kit
