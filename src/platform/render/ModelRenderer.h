#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshData.h"

namespace engine {

class GameObject;

// Draws a mesh generated at run time, such as a merged building or a person.
// Without bones it follows its own object. With bones it is skinned on the
// GPU: each vertex follows the world placement of the bone its `bone` index
// names, so the animator moving the rig's limbs moves the mesh.
class ModelRenderer : public Component {
    SNIPER_COMPONENT(ModelRenderer)

public:
    std::shared_ptr<const MeshData> mesh;
    // Optional: the same model with fewer vertices, drawn in its place while it
    // covers few pixels and for its shadow.
    std::shared_ptr<const MeshData> coarse;
    std::string texture = "none";
    std::vector<Ref<GameObject>> bones;
    // A sphere in the object's space that holds the mesh in any pose; drawing
    // skips the model when it is out of view.
    glm::vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;

    // Takes `data` and bounds it as it lies.
    void setMesh(MeshData data);
    // The world placement of each bone, or of the object when it has none;
    // a destroyed bone follows the object.
    void boneMatrices(std::vector<glm::mat4>& out) const;

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
