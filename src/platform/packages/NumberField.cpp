/*
 * Reads or writes one number of a component by running its own reflect() with a visitor that acts
 * only on the field of the wanted name. Whether the visitor found anything tells the caller if
 * such a field exists.
 */
#include "platform/packages/NumberField.h"

#include <cmath>

#include "platform/core/Component.h"

namespace engine {

namespace {

// Walks a declaration for one number field, reading it or writing into it.
class NumberVisitor final : public PassingVisitor {
public:
    NumberVisitor(std::string_view wanted, std::optional<float> write) : wanted_(wanted), write_(write) {}
    std::optional<float> found;

    void visit(const char* name, int& value, const Limits&) override {
        if (!matches(name)) return;
        if (write_) value = static_cast<int>(std::lround(*write_));
        // Taken after the write, so it holds what was stored: writing 2.5 to a whole-number field
        // stores and finds 3.
        found = static_cast<float>(value);
    }
    void visit(const char* name, float& value, const Limits&) override {
        if (!matches(name)) return;
        if (write_) value = *write_;
        found = value;
    }

private:
    // Once something is found nothing else matches, so the first number field of that name wins.
    bool matches(const char* name) const { return !found && wanted_ == name; }

    std::string_view wanted_;
    std::optional<float> write_;
};

}  // namespace

std::optional<float> NumberField::read(Component& component, std::string_view name) {
    NumberVisitor visitor(name, std::nullopt);
    component.reflect(visitor);
    return visitor.found;
}

bool NumberField::write(Component& component, std::string_view name, float value) {
    NumberVisitor visitor(name, value);
    component.reflect(visitor);
    return visitor.found.has_value();
}

}  // namespace engine
