/*
 * Relays bytes between loopback TCP clients and the server's Unix socket on one thread, which the
 * constructor starts. cut() sets a heal time and a flag that run() checks on each pass; while cut,
 * run() neither reads nor accepts. The destructor sets stop_ and joins the thread before it closes
 * the listener, and run() closes every pair it still holds on its way out.
 */
#include "CutProxy.h"

#include <array>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tamdesk::test {

namespace {

// The libpq settings of a plain `key=value ...` string.
std::map<std::string, std::string> settingsOf(const std::string& connection)
{
    std::map<std::string, std::string> settings;
    std::istringstream words(connection);
    std::string word;
    // Words are split on whitespace, a word without '=' is dropped, and a later duplicate key
    // wins: "host=/tmp port=5432 user=t" gives three settings.
    while (words >> word)
        if (const auto equals = word.find('='); equals != std::string::npos)
            settings[word.substr(0, equals)] = word.substr(equals + 1);
    return settings;
}

int connectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sizeof-1 bytes are copied, so the zeroed address keeps its terminator; a longer path
    // is cut short.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Writes all of `size` bytes; false when the other side is gone.
bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer return an error here instead of raising SIGPIPE in the
        // test process.
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace

CutProxy::CutProxy(const std::string& server)
{
    auto settings = settingsOf(server);
    if (settings["host"].empty() || settings["host"][0] != '/')
        throw std::runtime_error("The proxy needs the server's Unix socket folder: " + server);
    // host=/run/pg with port=5432 gives /run/pg/.s.PGSQL.5432.
    socketPath_ = settings["host"] + "/.s.PGSQL." + settings["port"];
    settings.erase("host");
    settings.erase("port");
    // Each setting starts with a space, so connection() can append rest_ right after the port.
    for (const auto& [key, value] : settings)
        rest_ += " " + key + "=" + value;

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed port asks the kernel for a free one, which getsockname then reads back into
    // address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("The proxy cannot listen on 127.0.0.1.");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

CutProxy::~CutProxy()
{
    // run() sees stop_ within about 20 ms, since both its sleep and its poll wait at most that
    // long.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string CutProxy::connection() const
{
    return "host=127.0.0.1 port=" + std::to_string(port_) + rest_;
}

void CutProxy::cut(std::chrono::milliseconds healsAfter)
{
    // healsAt_ is stored before cut_, so once run() sees the cut it also sees this heal time.
    healsAt_ = std::chrono::steady_clock::now() + healsAfter;
    cut_ = true;
}

void CutProxy::run()
{
    // Each pair: the client's socket and the server's, passed on both ways.
    std::vector<std::array<int, 2>> pairs;
    std::array<char, 65536> buffer{};
    while (!stop_) {
        // A cut ends on its own once its heal time passes, even if heal() is never called.
        if (cut_ && std::chrono::steady_clock::now() >= healsAt_.load())
            cut_ = false;
        // Nothing is polled while cut, so new connections wait in the listen backlog and bytes
        // wait in the kernel's buffers.
        if (cut_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        std::vector<pollfd> polled{{listener_, POLLIN, 0}};
        for (const auto& pair : pairs)
            for (int fd : pair)
                polled.push_back({fd, POLLIN, 0});
        // Testing cut_ after poll drops a wake that raced with cut(), so no byte moves once the
        // cut is made.
        if (::poll(polled.data(), polled.size(), 20) <= 0 || cut_)
            continue;
        if (polled[0].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? connectTo(socketPath_) : -1;
            if (server >= 0)
                pairs.push_back({client, server});
            else if (client >= 0)
                ::close(client);
        }
        std::vector<std::array<int, 2>> kept;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            bool open = true;
            for (int side = 0; side < 2 && open; ++side) {
                // polled holds the listener at 0, then two entries per pair, so side s of pair i
                // is at 1+2i+s; the server side of pair 1 is at 4.
                if (!(polled[1 + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t read = ::recv(pairs[i][side], buffer.data(), buffer.size(), 0);
                // A read of 0 (the peer closed), a read error or a failed send closes both sockets
                // of the pair.
                open = read > 0 && sendAll(pairs[i][1 - side], buffer.data(), read);
            }
            if (open) {
                kept.push_back(pairs[i]);
            } else {
                ::close(pairs[i][0]);
                ::close(pairs[i][1]);
            }
        }
        pairs = std::move(kept);
    }
    for (const auto& pair : pairs) {
        ::close(pair[0]);
        ::close(pair[1]);
    }
}

} // namespace tamdesk::test
