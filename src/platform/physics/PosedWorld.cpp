/*
 * Keeps a list of posed bodies so that a step refreshes bounds and saves kinematic poses without
 * visiting every object. Posing lists a record, the save and bounds passes work off what it still
 * needs, and the bounds pass then unlists finished records. The list holds plain pointers, so a
 * record must stay at its address while listed.
 */
#include "platform/physics/PosedWorld.h"

#include <algorithm>

namespace engine {

void PosedWorld::posed(Record& record, bool boundsSet) {
    const btRigidBody& body = *record.body;
    if (!body.getBroadphaseHandle()) return;
    const int saves = body.isKinematicObject() ? 2 : 0;
    // A record already listed is not added twice; its counters restart, so a kinematic body posed
    // again mid-way gets two full saves.
    if (record.listed < 0) {
        if (saves == 0 && boundsSet) return;
        record.listed = static_cast<int>(posed_.size());
        posed_.push_back(&record);
    }
    record.savesLeft = saves;
    record.boundsStale = !boundsSet;
}

void PosedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (!body->isStaticOrKinematicObject()) ++dynamicBodies_;
}

void PosedWorld::removeRigidBody(btRigidBody* body) {
    const auto it =
        std::find_if(posed_.begin(), posed_.end(), [body](const Record* r) { return r->body == body; });
    // The last record fills the hole and takes over its index; when the removed one was last,
    // there is no index to correct.
    if (it != posed_.end()) {
        (*it)->listed = -1;
        *it = posed_.back();
        posed_.pop_back();
        if (it != posed_.end()) (*it)->listed = static_cast<int>(it - posed_.begin());
    }
    // Counted before the base call, which clears the broadphase handle. A body must not change
    // between dynamic and static or kinematic while in the world, or the count drifts.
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
    for (Record* record : posed_) {
        // A sleeping body keeps its stale mark, and so its place in the list, until it is active.
        if (!record->boundsStale || !record->body->isActive()) continue;
        updateSingleAabb(record->body);
        record->boundsStale = false;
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
    for (Record* record : posed_) {
        btRigidBody& body = *record->body;
        if (record->savesLeft == 0 || !body.isKinematicObject() ||
            body.getActivationState() == ISLAND_SLEEPING)
            continue;
        const bool saved = velocitiesRead || record->mayBeReleased;
        if (saved)
            body.saveKinematicState(timeStep);
        else
            settle(body);
        // Posed once, a body goes from 2 to 1 to 0 over two steps; at 0 it is put to sleep only if
        // its last pass settled it.
        if (--record->savesLeft == 0 && !saved) body.setActivationState(ISLAND_SLEEPING);
    }
}

void PosedWorld::settle(btRigidBody& body) {
    const btVector3 still(0.0f, 0.0f, 0.0f);
    // Bullet derives kinematic velocity from this transform to the current one, so a later save
    // starts from here.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setLinearVelocity(still);
    body.setAngularVelocity(still);
    body.setInterpolationLinearVelocity(still);
    body.setInterpolationAngularVelocity(still);
}

void PosedWorld::dropSettled() {
    std::size_t kept = 0;
    for (Record* record : posed_) {
        if (record->savesLeft == 0 && !record->boundsStale) {
            record->listed = -1;
            continue;
        }
        record->listed = static_cast<int>(kept);
        posed_[kept++] = record;
    }
    posed_.resize(kept);
}

}  // namespace engine
