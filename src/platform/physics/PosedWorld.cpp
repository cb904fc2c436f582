#include "platform/physics/PosedWorld.h"

namespace engine {

namespace {

constexpr int kUntracked = -1;

}  // namespace

PosedWorld::Posed& PosedWorld::track(btRigidBody& body) {
    if (body.getUserIndex2() == kUntracked) {
        body.setUserIndex2(static_cast<int>(posed_.size()));
        posed_.push_back({&body});
    }
    return posed_[static_cast<std::size_t>(body.getUserIndex2())];
}

void PosedWorld::posed(btRigidBody& body, bool boundsSet) {
    if (!body.getBroadphaseHandle()) return;
    Posed& entry = track(body);
    entry.savesLeft = 2;
    entry.boundsStale = !boundsSet;
}

void PosedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    body->setUserIndex2(kUntracked);
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (!body->isStaticOrKinematicObject()) ++dynamicBodies_;
    // Its velocities may have been reset on the way in, so its pose is saved afresh.
    if (body->isKinematicObject()) track(*body).savesLeft = 2;
}

void PosedWorld::removeRigidBody(btRigidBody* body) {
    if (const int at = body->getUserIndex2(); at != kUntracked) {
        posed_[static_cast<std::size_t>(at)] = posed_.back();
        posed_[static_cast<std::size_t>(at)].body->setUserIndex2(at);
        posed_.pop_back();
        body->setUserIndex2(kUntracked);
    }
    if (body->getBroadphaseHandle() && !body->isStaticOrKinematicObject()) --dynamicBodies_;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// A body not posed since its bounds were last set has those bounds still; only dynamic ones move by
// themselves.
void PosedWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (Posed& entry : posed_) {
        if (!entry.boundsStale || !entry.body->isActive()) continue;
        updateSingleAabb(entry.body);
        entry.boundsStale = false;
    }
    if (dynamicBodies_ > 0)
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (btRigidBody* body = m_nonStaticRigidBodies[i];
                !body->isStaticOrKinematicObject() && body->isActive())
                updateSingleAabb(body);
    dropSettled();
}

// Saving a pose twice without a move in between gives the same velocities, so a body is saved on the step
// after its pose was set and on the one after that.
void PosedWorld::saveKinematicState(btScalar timeStep) {
    const bool velocitiesRead = dynamicBodies_ > 0;
    for (Posed& entry : posed_) {
        btRigidBody& body = *entry.body;
        if (entry.savesLeft == 0 || !body.isKinematicObject() || body.getActivationState() == ISLAND_SLEEPING)
            continue;
        if (velocitiesRead)
            body.saveKinematicState(timeStep);
        else
            settle(body);
        if (--entry.savesLeft == 0 && !velocitiesRead) body.setActivationState(ISLAND_SLEEPING);
    }
}

void PosedWorld::settle(btRigidBody& body) {
    const btVector3 still(0.0f, 0.0f, 0.0f);
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setLinearVelocity(still);
    body.setAngularVelocity(still);
    body.setInterpolationLinearVelocity(still);
    body.setInterpolationAngularVelocity(still);
}

void PosedWorld::dropSettled() {
    std::size_t kept = 0;
    for (const Posed& entry : posed_) {
        if (entry.savesLeft == 0 && !entry.boundsStale) {
            entry.body->setUserIndex2(kUntracked);
            continue;
        }
        entry.body->setUserIndex2(static_cast<int>(kept));
        posed_[kept++] = entry;
    }
    posed_.resize(kept);
}

}  // namespace engine
