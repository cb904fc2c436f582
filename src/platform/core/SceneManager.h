#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A scene of the build order: its name as the game loads it and its file under the asset directory.
struct SceneEntry {
    std::string name;
    std::string file;
};

// How far the load in progress has come, for a loading screen to follow.
struct SceneLoading {
    std::string scene;  // as the build order names it; empty when nothing was loaded yet
    std::string step;   // "parse", "objects", "fields", "prepare", "start"
    float fraction = 1.0f;
    bool done = true;
};

// Which scene is open, the build order, the load asked for during this frame
// (begun at the start of the next one) and how far the load in progress is.
class SceneManager {
public:
    void setBuildOrder(std::vector<SceneEntry> order) { order_ = std::move(order); }
    const std::vector<SceneEntry>& buildOrder() const { return order_; }
    // -1 when no scene of that name is in the build order.
    int indexOf(const std::string& name) const;

    // Both throw std::invalid_argument for a scene that is not in the build order.
    void load(const std::string& name);
    void load(int buildIndex);

    bool hasPending() const { return pending_.has_value(); }
    std::optional<int> takePending();

    int activeIndex() const { return active_; }
    std::string activeName() const;
    void setActive(int buildIndex) { active_ = buildIndex; }

    // A staged load builds the scene over as many frames as its work needs, each kept short, and
    // starts it once all is ready; otherwise the whole load runs inside the frame that begins it.
    void setStaged(bool staged) { staged_ = staged; }
    bool staged() const { return staged_; }
    const SceneLoading& loading() const { return loading_; }
    void setLoading(SceneLoading loading) { loading_ = std::move(loading); }

    // Told the reason when a scene file fails to load (loading() names the scene); answering true takes
    // the refusal, so the frame plays on with what was kept across the load. Without a taker, or when it
    // answers false, the load error leaves the frame's step as before.
    using LoadRefusal = std::function<bool(const std::string& reason)>;
    void setLoadRefusal(LoadRefusal taker) { refusal_ = std::move(taker); }
    bool refuseLoad(const std::string& reason) const { return refusal_ && refusal_(reason); }

private:
    std::vector<SceneEntry> order_;
    std::optional<int> pending_;
    int active_ = -1;
    bool staged_ = false;
    SceneLoading loading_;
    LoadRefusal refusal_;
};

}  // namespace engine
