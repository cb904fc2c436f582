/*
 * Shared base for the physics tests: it owns an engine, builds named box colliders in it, advances
 * it by fixed steps and casts rays. Each box carries an EventLog, so a test can move objects, call
 * fixedSteps and then read from log who met whom. GoogleTest constructs a new fixture for each
 * test, so objects and logs do not carry over.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

// Records the physics reports an object receives, by the other object's name.
class EventLog : public engine::Component {
    SNIPER_COMPONENT(EventLog)

public:
    std::vector<std::string> triggers;
    std::vector<std::string> contacts;
    void onTriggerEnter(engine::GameObject& other) override { triggers.push_back(other.name()); }
    void onCollisionEnter(engine::GameObject& other) override { contacts.push_back(other.name()); }
};

// A headless engine with helpers to place box colliders that log their reports.
class PhysicsFixture : public ::testing::Test {
protected:
    // With a parent the position is local to it. No Rigidbody is added, so a box stays where code
    // puts it unless the test gives it one.
    engine::GameObject& box(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size = glm::vec3(1.0f), bool trigger = false,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject& object = engine.createObject(name, parent);
        object.transform().localPosition = position;
        auto* collider = object.addComponent<engine::BoxCollider>();
        collider->size = size;
        collider->isTrigger = trigger;
        object.addComponent<EventLog>();
        return object;
    }

    // The object must have an EventLog, since the result is dereferenced unchecked. Objects not
    // made by box need one added first.
    EventLog& log(engine::GameObject& object) { return *object.getComponent<EventLog>(); }

    std::optional<engine::RaycastHit> ray(const glm::vec3& origin, const glm::vec3& direction,
                                          float maxDistance = 100.0f, bool hitTriggers = false) {
        return engine.service<engine::PhysicsWorld>().raycast(origin, direction, maxDistance, hitTriggers);
    }

    // A miss gives an empty name, so hits and misses can be checked with one comparison.
    std::string hitName(const std::optional<engine::RaycastHit>& hit) {
        return hit ? hit->collider->gameObject().name() : "";
    }

    // Every frame lasts exactly one fixed step, which ties the frame count to the number of
    // physics steps.
    void fixedSteps(int count) { engine.stepFrames(count, engine::Time::kFixedDeltaTime); }

    engine::Engine engine;
};
