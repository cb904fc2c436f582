#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A scene of the build order: its name as the game loads it and its file under the asset directory.
struct SceneEntry {
    std::string name;
    std::string file;
};

// Which scene is open, the build order, and the load asked for during this frame
// (carried out at the start of the next one).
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

private:
    std::vector<SceneEntry> order_;
    std::optional<int> pending_;
    int active_ = -1;
};

}  // namespace engine
