#pragma once
// A network between the tests and the test server that can be cut: a TCP port on 127.0.0.1 whose
// connections are passed on to the server's Unix socket (where the server lets the test account in
// without a password). Cut, it stops passing anything on and stops answering new connections, while
// its sockets stay open and the kernel goes on taking the bytes sent to them: a link that fails
// silently, which neither the keepalives nor the TCP timeout of the client can see. Healed, it
// passes on what waited, as a network that comes back does.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tamdesk::test {

class CutProxy {
public:
    // To the server that the libpq connection string `server` reaches by a Unix socket folder
    // (host=/dir port=N); `port` is 0 until the proxy listens.
    explicit CutProxy(const std::string& server);
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    // The libpq connection string that reaches the server through the proxy.
    std::string connection() const;
    // Cut until healed, or for `healsAfter` at most, so that a call that waits for the network
    // ends even when nothing else ends it.
    void cut(std::chrono::milliseconds healsAfter = std::chrono::hours(1));
    void heal() { cut_ = false; }
    bool isCut() const { return cut_; }

private:
    void run();

    std::string socketPath_;
    std::string rest_; // the connection string without host and port
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> cut_{false};
    std::atomic<bool> stop_{false};
    std::atomic<std::chrono::steady_clock::time_point> healsAt_{};
    std::thread thread_;
};

} // namespace tamdesk::test
