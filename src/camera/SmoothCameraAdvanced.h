#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "camera/CameraControl.h"
#include "camera/LimitedFloat.h"
#include "platform/core/Component.h"
#include "platform/packages/CameraBumper.h"

// How a rig's position or turn follows what it wants each frame.
enum class MovementType { Instant = 0, LinearInterpolation = 1, SphericalLinearInterpolation = 2 };

// An orbit camera on a camera's object: it keeps behind and above `target`, at `distance` along the
// target's back and `height` along its up, shifted `panX` to the side, and looks at `lookAtOffset` on the
// target lifted by `panY`. The player's bindings change those four values each frame, the bumper keeps the
// lens in front of obstacles, and position and turn ease by their own damping. One rig per scene, reached
// by the class-wide operations through `Instance`.
class SmoothCameraAdvanced : public engine::Component {
    SNIPER_COMPONENT(SmoothCameraAdvanced)

public:
    engine::Ref<engine::GameObject> target;
    engine::CameraBumper bumper;
    std::vector<CameraControl> controls = defaultControls();
    glm::vec3 lookAtOffset{0.0f};
    int rotationType = static_cast<int>(MovementType::SphericalLinearInterpolation);
    int translationType = static_cast<int>(MovementType::SphericalLinearInterpolation);
    LimitedFloat distance{3.0f, 1.0f, 10.0f};
    LimitedFloat height{1.0f, 1.0f, 5.0f};
    LimitedFloat panX{0.0f, -1.0f, 1.0f};
    LimitedFloat panY{0.0f, 0.0f, 2.0f};
    float damping = 5.0f;
    float rotationDamping = 10.0f;

    // The list a newly placed rig starts with: the wheel zooms distance, height and the look lift together,
    // the arrow keys pan sideways.
    static std::vector<CameraControl> defaultControls();

    // The rig registered, else an active one of the loaded scenes (registered then), else none: a scene
    // without a rig never gets one, so a level's sniper camera is never taken over.
    static SmoothCameraAdvanced* Instance();
    // The rig's own object, resolved once and kept out of the bumper's way.
    static engine::Transform* CameraTransform();
    static engine::GameObject* Target();
    static void setTarget(engine::GameObject* target);
    static engine::CameraBumper* Bumper();
    static std::vector<CameraControl>* Controls();
    static glm::vec3 LookAtOffset();
    static void setLookAtOffset(const glm::vec3& offset);
    static glm::vec3 RuntimeOffset();
    static MovementType RotationType();
    static void setRotationType(MovementType type);
    static MovementType TranslationType();
    static void setTranslationType(MovementType type);
    static LimitedFloat Distance();
    static void setDistance(const LimitedFloat& value);
    static LimitedFloat Height();
    static void setHeight(const LimitedFloat& value);
    static LimitedFloat PanX();
    static void setPanX(const LimitedFloat& value);
    static LimitedFloat PanY();
    static void setPanY(const LimitedFloat& value);
    static float Damping();
    static void setDamping(float value);
    static float RotationDamping();
    static void setRotationDamping(float value);
    // Follows `target` (carried along as its child) and frames its marked model.
    static void FocusOn(engine::GameObject* target);
    // Frames the current target's marked model again, keeping distance, height and the look lift.
    static void ResetPosition();

    static void resetClassWideState();

    // One frame of `seconds`: the bindings, then position and turn.
    void UpdateCamera(float seconds);

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onLateUpdate() override;

private:
    static engine::Ref<SmoothCameraAdvanced> instance;

    void applyControls(float seconds);
    void follow(float seconds);
    // FocusOn and ResetPosition for this rig, which a control's binding names.
    void focus(engine::GameObject* followed);
    void reframe();
    void retarget(engine::GameObject* followed);
    engine::Transform& cameraTransform();

    // Whether the rig's own object is on the bumper's ignore list yet.
    bool cameraResolved_ = false;
};
