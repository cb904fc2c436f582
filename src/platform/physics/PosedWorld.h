#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// Bullet's dynamics world, told which bodies were given a pose between steps. Bullet visits every object each
// step to refresh the bounds of the awake ones and to save the kinematic ones' poses (their velocities come
// from the last two); here both passes visit only the bodies posed since, and dynamic bodies, with the same
// results. Kinematic velocities are read only by dynamic bodies and by a body released from kinematic, so
// while the world holds no dynamic body the others are left at zero, and such a body that was not posed falls
// asleep at the next step.
class PosedWorld final : public btDiscreteDynamicsWorld {
public:
    // Kept by the owner of each body beside its other hot fields, so that posing touches nothing more.
    struct Record {
        btRigidBody* body = nullptr;
        int listed = -1;    // its place among the posed, -1 when not there
        int savesLeft = 0;  // a pose is saved twice: once for the move, once more for the stop
        bool boundsStale = false;
        bool mayBeReleased = false;  // a kinematic body that may turn dynamic with the velocity it had
    };

    using btDiscreteDynamicsWorld::addRigidBody;
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The body has a new pose, or was just added; `boundsSet` when its broadphase bounds already hold it.
    void posed(Record& record, bool boundsSet);

    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;

private:
    static void settle(btRigidBody& body);
    void dropSettled();

    std::vector<Record*> posed_;
    int dynamicBodies_ = 0;
};

}  // namespace engine
