#pragma once

#include <string>

#include "platform/core/Component.h"

// The level's running shooting score: a permanent read-out of the score and the
// longest kill, and for a few seconds after each kill a notice of that shot.
class ScoreManager : public engine::Component {
    SNIPER_COMPONENT(ScoreManager)

public:
    std::string skin;
    int Score = 0;
    float BestDistance = 0.0f;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;
    void onGui() override;

    // One kill: its score value, the distance of the fatal shot and the hit-type code.
    void AddScore(int score, float distance, int suffix);

private:
    void drawReadOut();
    void drawNotice();

    float lastestDistance = 0.0f;
    double timeTemp = 0.0;
    bool showdistance = false;
    int scorePlus = 0;
    std::string hitType;
};
