// The launcher's session and company locks on a data server. They are advisory locks on the
// launcher's own connection to the data root, so they end with it: when the server ends that
// connection (a restart, an administrator) or the network cuts it, the launcher connects again and
// takes them again before another launcher is given its session or another user deletes its company.
// Its other connections, ended alone, are made again as they are found lost.
#include "TLogoAppForm.h"

#include "ServerMessages.h"

#include "kit/OptionMenus.h"

#include "core/Error.h"
#include "db/Storage.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QTimer>

namespace tamdesk::launcher {

namespace {

// Keepalives find a dead connection within about eleven seconds; a look each second adds little.
constexpr int watchIntervalMs = 1000;

} // namespace

void TLogoAppForm::watchServer()
{
    if (!serverWatch_) {
        if (!root_ || !db::serverOf(root_->path()))
            return;
        serverWatch_ = new QTimer(this);
        serverWatch_->setInterval(watchIntervalMs);
        connect(serverWatch_, &QTimer::timeout, this, [this] {
            if (!ended_)
                ui::guarded([this] { keepServerLocks(); });
        });
    }
    serverWatch_->start();
}

TLogoAppForm::ServerLocks TLogoAppForm::keepServerLocks()
{
    // A message below runs an event loop, in which the watch comes again.
    if (recovering_ || ended_ || !root_)
        return ServerLocks::Held;
    if (!lostSession_) {
        if (!session_)
            return ServerLocks::Held;
        if (!root_->connectionLost()) {
            // The launcher's other connections (its company's, which the desktop's lists read) are
            // made again in place; its data root's is made again below, as its session is taken.
            owner_.makeLostConnectionsAgain(root_->path());
            return ServerLocks::Held;
        }
        lostSession_ = session_->sessionId();
        lostCompany_ = company_ ? company_->company() : std::nullopt;
        // The server let go of the locks with the connection; what held them goes now, and the
        // connection with it.
        if (company_)
            company_->unlink();
        session_.reset();
        root_->close();
        // The company's connection is made again where it can be, so that the desktop's lists
        // open on it go on; what stays lost is opened anew at its next use.
        owner_.makeLostConnectionsAgain(root_->path());
        owner_.dropLostConnections();
    }
    recovering_ = true;
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{recovering_};
    try {
        if (!root_->isOpen())
            root_->open();
        session_ = std::make_unique<SessionReservation>(*root_, *lostSession_);
    } catch (const NoFreeSession&) {
        lostSession_.reset();
        lostCompany_.reset();
        endCompanyLink();
        ui::showMessage(sessionTaken());
        // A module open in the meantime is left to end first.
        if (moduleRunning_)
            endAfterModule_ = true;
        else
            endRun();
        return ServerLocks::SessionTaken;
    } catch (const db::EDBEngineError& e) {
        // Not reachable yet: the watch tries again.
        unreachableDetails_ = serverDetails(e);
        root_->close();
        owner_.dropLostConnections();
        return ServerLocks::Unreachable;
    }
    lostSession_.reset();
    if (const std::optional<int> company = std::exchange(lostCompany_, std::nullopt)) {
        try {
            company_->link(*company);
        } catch (const std::exception&) {
            endCompanyLink();
            ui::showMessage(companyTaken().arg(*company));
        }
    }
    return ServerLocks::Held;
}

bool TLogoAppForm::serverLocksForUse()
{
    switch (keepServerLocks()) {
    case ServerLocks::Held:
        return !endAfterModule_;
    case ServerLocks::Unreachable:
        ui::showMessage(withDetails(serverUnreachable(), unreachableDetails_));
        return false;
    case ServerLocks::SessionTaken:
        return false;
    }
    return false;
}

void TLogoAppForm::endCompanyLink()
{
    if (company_)
        company_->unlink();
    link_.Link_company.clear();
    link_.Link_company_name.clear();
    tickCompany(0);
    menus_->disableCompanyOptions();
    showCompanyAndPrinter();
}

} // namespace tamdesk::launcher
