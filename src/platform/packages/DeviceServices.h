#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Service.h"
#include "platform/packages/GameLinks.h"

namespace engine {

class Engine;

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

// What the menus ask of the device: whether a network is there, the local clock, opening an address in the
// system browser, and quitting. The game sends nothing over a network, so it honestly reports none unless a
// test says otherwise, and never makes a request to find out.
class DeviceServices : public Service {
public:
    // 100-nanosecond ticks since the start of year 1, local time.
    using Clock = std::function<std::uint64_t()>;
    // Hands a checked address to whatever shows it; false when it could not be shown.
    using Opener = std::function<bool(const std::string& url)>;

    explicit DeviceServices(Engine& engine);

    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability reachability) { reachability_ = reachability; }

    std::uint64_t localTicks() const { return clock_(); }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The wall clock with the local zone's offset, in ticks.
    static std::uint64_t systemLocalTicks();

    // Refuses (false, with a log line) anything but an http or https address, and any address that starts
    // with "-", holds a space or a control character. Without an opener it only logs "Open URL: ADDRESS".
    bool openUrl(const std::string& url);
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Why the address would be refused, or empty when it would be opened.
    static std::string urlProblem(const std::string& url);

    void quit();

    const GameLinks& links() const { return links_; }
    void setLinks(GameLinks links) { links_ = std::move(links); }

private:
    Engine& engine_;
    Reachability reachability_ = Reachability::NotReachable;
    Clock clock_;
    Opener opener_;
    GameLinks links_;
};

}  // namespace engine
