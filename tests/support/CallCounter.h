#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace testsupport {

// Counts the calls a binding makes to its "Count" operation.
class Counter : public engine::Component {
    SNIPER_COMPONENT(Counter)

public:
    int calls = 0;
    void reflect(engine::FieldVisitor& v) override {
        v.operation("Count", [this] { ++calls; });
    }
};

}  // namespace testsupport
