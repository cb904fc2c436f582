#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Local placement of a scene object relative to its parent. World values are kept
// once built and rebuilt on demand after a possible move (below), a change of
// parent or a write to this transform's own fields; a possible move that changed
// nothing they are built from rebuilds nothing.
//
// The fields are public, so a write cannot be seen as it happens: instead every
// mutable access through the owner, every setter and every change of parent
// counts as a possible move of this transform and all below it. Code that keeps
// a mutable reference must take it anew to be seen moving by watchers, and by
// the world values of the objects below it.
class Transform {
public:
    // Hears of possible moves of the transforms it watches, once until it acknowledges.
    class Watcher {
    public:
        virtual void moved(Transform& transform) = 0;

    protected:
        ~Watcher() = default;
    };

    // The world values, built together.
    struct Placement {
        glm::mat4 matrix{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    // All world values at once, without copying them; valid until this transform or one above it changes.
    const Placement& worldPlacement() const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    // Reports a possible move of this transform and of everything below it.
    void markMoved();
    // One watcher at a time, with a tag of its own to find what it keeps for this transform; null stops the
    // reports.
    void setWatcher(Watcher* watcher, std::uint32_t tag = 0);
    Watcher* watcher() const { return watcher_; }
    std::uint32_t watchTag() const { return watchTag_; }
    void acknowledge() { reported_ = false; }
    GameObject& gameObject() const { return owner_; }

private:
    // The world placement as last built, and what it was built from.
    struct World {
        Placement placement;
        glm::mat3 basis{1.0f};  // the local rotation's axes times the local scale
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentRevision = 0;
        // Unique to each build on its thread, 0 before the first: equal numbers mean the same build, even of
        // a parent that was destroyed and whose place another transform took.
        std::uint64_t revision = 0;
        bool stale = true;  // something above may have changed since the last check
    };

    const Transform* parentTransform() const;
    const World& world() const;
    bool builtFromCurrentInputs(const Transform* parent) const;
    void rebuild(const Transform* parent) const;
    void placeIn(const glm::mat4& parent) const;

    GameObject& owner_;
    mutable World world_;
    Watcher* watcher_ = nullptr;
    std::uint32_t watchTag_ = 0;
    bool reported_ = false;
};

}  // namespace engine
