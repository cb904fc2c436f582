/*
 * Declares the reader that stands between a component's own field declaration and the JSON that
 * fills it. Construct it with the component and its fields object, then call read once the objects
 * that the fields refer to exist. The visit methods are called back by the component during read
 * and depend on the scope stack that read sets up, so they are not meant to be called on their
 * own.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ControlEvent.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneLoader.h"

namespace engine {

// A forward declaration is enough, since this header only holds a reference to it.
class SceneBuild;

// Fills one component's declared fields from its "fields" object of a scene or
// template file, resolving references within the file being built.
class JsonFieldReader final : public FieldVisitor {
public:
    // Keeps references to build, component and fields, so all three must outlive the reader.
    JsonFieldReader(SceneBuild& build, Component& component, std::string objectPath,
                    const nlohmann::json& fields);

    // Walks the component's declaration, then refuses every key it never declared.
    void read();

    // "wrong type: expected EXPECTED, found a string".
    static std::string mismatch(const char* expected, const nlohmann::json& found);
    // False unless `value` is an array of exactly `count` numbers that fit a float.
    static bool readNumbers(const nlohmann::json& value, float* out, std::size_t count);

    // For the plain fields an absent key leaves the value as it was, so defaults set by the
    // component survive.
    void visit(const char* name, int& value, const Limits& limits) override;
    void visit(const char* name, float& value, const Limits& limits) override;
    void visit(const char* name, bool& value) override;
    void visit(const char* name, std::string& value) override;
    void visit(const char* name, glm::vec3& value, const Limits& limits) override;
    void visit(const char* name, glm::vec4& value, const Limits& limits) override;
    // These four hold names in the JSON that are turned into references; Need decides whether a
    // missing one is an error.
    void visitObject(const char* name, Ref<GameObject>& value, Need need) override;
    void visitComponent(const char* name, const ComponentSlot& slot, Need need) override;
    void visitClip(const char* name, std::shared_ptr<AudioClip>& value, Need need) override;
    void visitPrefab(const char* name, std::shared_ptr<const Prefab>& value, Need need) override;
    void visitSprite(const char* name, SpriteName& value) override;
    void visitEvent(const char* name, ControlEvent& value) override;
    // The body runs in a scope of the record's own, so its names are keys of that record.
    void visitRecord(const char* name, const std::function<void(FieldVisitor&)>& body) override;
    void visitArray(const char* name, ArrayAccess& array, const Limits& count) override;
    void refuse(const char* name, const std::string& reason) override;

private:
    // A JSON object whose keys are fields, or (element) one array item standing for the field itself.
    struct Scope {
        // Points into the JSON document and is not owned.
        const nlohmann::json* node;
        // Full path for messages; empty only for the component's top level.
        std::string path;
        bool element;
        // Names the declaration has asked for, compared with the keys present when the scope
        // closes. Unused in an element scope.
        std::set<std::string> seen;
    };

    std::string pathOf(const char* name) const;
    const nlohmann::json* take(const char* name);
    const std::string* referenceName(const char* name, Need need, const char* expected);
    GameObject& resolve(const std::string& field, const std::string& objectPath) const;
    Component& componentOf(const std::string& field, const std::string& objectPath,
                           const std::string& typeName) const;
    OperationBinding readBinding(const std::string& field, const nlohmann::json& item) const;
    OperationArgument readArgument(const std::string& field, const nlohmann::json& item,
                                   const std::string& called, const Operation& operation) const;
    OperationArgument argumentValue(const std::string& at, const nlohmann::json& value,
                                    const Operation& operation) const;
    void enter(Scope scope);
    void leave();
    // Defined in the source file, so it can be used only there.
    template <class Check, class Assign>
    void readValue(const char* name, const char* expected, Check check, Assign assign);
    void readNumbers(const char* name, float* out, std::size_t count, const char* expected,
                     const Limits& limits);
    void bound(const char* name, double value, const Limits& limits, const char* prefix = "");
    void checkCount(const std::string& field, std::size_t size, const Limits& count) const;
    // Never returns; callers go on to use a pointer or value right after the check that leads
    // here.
    [[noreturn]] void fail(const std::string& field, const std::string& reason) const;
    [[noreturn]] void wrongType(const std::string& field, const char* expected,
                                const nlohmann::json& found) const;

    SceneBuild& build_;
    Component& component_;
    std::string objectPath_;
    // A reference, not a copy: scopes and reference names point into it during read.
    const nlohmann::json& fields_;
    // The last one is the scope being read. Each enter needs its leave, or later fields would be
    // looked up in the wrong object.
    std::vector<Scope> scopes_;
};

}  // namespace engine
