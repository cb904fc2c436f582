#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

// Walks a component's declaration looking for one operation, ignoring fields.
class OperationFinder final : public FieldVisitor {
public:
    explicit OperationFinder(const std::string& wanted) : wanted_(wanted) {}
    std::function<void()> found;

    void visit(const char*, int&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, bool&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, glm::vec3&) override {}
    void visit(const char*, glm::vec4&) override {}
    void visitObject(const char*, Ref<GameObject>&, Need) override {}
    void visitComponent(const char*, const ComponentSlot&, Need) override {}
    void visitClip(const char*, std::shared_ptr<AudioClip>&, Need) override {}
    void visitPrefab(const char*, std::shared_ptr<const Prefab>&, Need) override {}
    void visitSprite(const char*, SpriteName&) override {}
    void visitEvent(const char*, ControlEvent&) override {}
    void visitRecord(const char*, const std::function<void(FieldVisitor&)>&) override {}
    void visitArray(const char*, ArrayAccess&) override {}
    void operation(const char* name, const std::function<void()>& call) override {
        if (!found && wanted_ == name) found = call;
    }

private:
    const std::string& wanted_;
};

}  // namespace

void Component::leavePass(FramePass pass) {
    plainHooks_ |= passBit(pass);
    if (owner_) engine().passNeedsCompacting(pass);
}

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) engine().updateActivity(*this);
}

bool Component::isActiveAndEnabled() const { return !destroyed() && enabled_ && owner_->activeInHierarchy(); }

bool Component::callOperation(const std::string& name) {
    OperationFinder finder(name);
    reflect(finder);
    if (!finder.found) return false;
    finder.found();
    return true;
}

bool Component::hasOperation(const std::string& name) {
    OperationFinder finder(name);
    reflect(finder);
    return static_cast<bool>(finder.found);
}

void Component::invoke(std::function<void()> call, float delay) {
    engine().scheduler().invoke(*this, std::move(call), delay);
}

void Component::invokeRepeating(std::function<void()> call, float delay, float period) {
    engine().scheduler().invoke(*this, std::move(call), delay, period);
}

void Component::cancelInvoke() { engine().scheduler().cancelCalls(*this); }

void Component::startSequence(Task sequence) { engine().scheduler().start(*this, std::move(sequence)); }

}  // namespace engine
