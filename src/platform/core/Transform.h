#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Local placement of a scene object relative to its parent; world values are
// derived through the parent chain on every read.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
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

private:
    const Transform* parentTransform() const;

    GameObject& owner_;
};

}  // namespace engine
