/*
 * Keeps a focus among the canvas controls and moves, presses or adjusts what it rests on. The list
 * of possible targets is rebuilt from the current layout for every query, so the stored focus is
 * only a wish until it is found in that list. Moves pick from the list by reading order or by
 * geometry, while presses are handed to the CanvasPointer at the middle of the focused rectangle.
 * A press remembers that rectangle until its release, which therefore does not depend on where the
 * focus is by then.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {
// The focus presses with a pointer of its own, so it never ends a mouse or touch hold.
constexpr int kFocusPointer = -2;

template <class T>
T* live(const GameObject& object) {
    T* component = object.getComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

// Narrower than CanvasPointer::hasControl: an object with only a ScrollView or PointerEvents takes
// presses but never the focus.
bool focusable(const GameObject& object) {
    return live<Button>(object) || live<Slider>(object) || live<InputField>(object);
}
}  // namespace

std::vector<FocusNavigator::Target> FocusNavigator::targets(const glm::vec2& screen) const {
    std::vector<Target> found;
    if (engine_.service<engine::Gui>().overlayHidden()) return found;
    for (Canvas* canvas : Canvas::active(engine_))
        for (const CanvasWidget& widget : canvas->layout(screen)) {
            GameObject& object = *widget.object;
            if (widget.rect.width <= 0.0f || widget.rect.height <= 0.0f || !focusable(object)) continue;
            const Target target{&object, widget.rect};
            // The hit must resolve to this very object. A button's own label over its middle still
            // leads back to the button, while another control or a panel on top drops it from the
            // list.
            if (pointer_.hitAt(target.middle(), screen).control == &object && CanvasPointer::accepts(object))
                found.push_back(target);
        }
    readingOrder(found);
    return found;
}

// Controls whose middles lie within half the smaller height of each other share a row.
void FocusNavigator::readingOrder(std::vector<Target>& targets) {
    // Sorting by height first makes each row a contiguous run, which the loop below then sorts
    // from left to right.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.middle().y < b.middle().y; });
    auto rowStart = targets.begin();
    while (rowStart != targets.end()) {
        auto rowEnd = std::next(rowStart);
        // Heights are compared with the first control of the row, not the previous one, so a
        // staircase of controls does not merge into one row. With heights of 40, middles at 100
        // and 115 share a row, and one at 125 starts the next.
        while (rowEnd != targets.end() && rowEnd->middle().y - rowStart->middle().y <
                                              std::min(rowStart->rect.height, rowEnd->rect.height) / 2)
            ++rowEnd;
        std::stable_sort(rowStart, rowEnd,
                         [](const Target& a, const Target& b) { return a.middle().x < b.middle().x; });
        rowStart = rowEnd;
    }
}

// Along one axis: how far a target lies ahead of the focus, how far to the
// side, and whether the two overlap across the axis (stand in one line).
struct FocusNavigator::Step {
    float ahead;
    float sideways;
    bool inLine;
};

FocusNavigator::Step FocusNavigator::stepTo(const Target& from, const Target& to, FocusMove move) {
    const bool vertical = move == FocusMove::Up || move == FocusMove::Down;
    // Screen y grows downwards, so Up and Left turn the sign to make "ahead" positive.
    const float sign = move == FocusMove::Up || move == FocusMove::Left ? -1.0f : 1.0f;
    const glm::vec2 offset = to.middle() - from.middle();
    const float fromLow = vertical ? from.rect.x : from.rect.y;
    const float fromHigh = fromLow + (vertical ? from.rect.width : from.rect.height);
    const float toLow = vertical ? to.rect.x : to.rect.y;
    const float toHigh = toLow + (vertical ? to.rect.width : to.rect.height);
    // The comparisons are strict: spans of 0 to 100 and 100 to 200 only touch and are not in line.
    return {sign * (vertical ? offset.y : offset.x), std::abs(vertical ? offset.x : offset.y),
            toLow < fromHigh && fromLow < toHigh};
}

// The nearest control in line that way; with none in line, the closest of the
// nearest row (or column) that way, so a move never jumps over a whole row.
const FocusNavigator::Target* FocusNavigator::toward(const std::vector<Target>& targets, const Target& from,
                                                     FocusMove move) {
    const bool vertical = move == FocusMove::Up || move == FocusMove::Down;
    const float rowSlack = (vertical ? from.rect.height : from.rect.width) / 2;
    bool anyInLine = false;
    float nearest = std::numeric_limits<float>::max();
    // The first pass settles whether anything is in line and how near the closest target is; the
    // second cannot judge a candidate without both.
    for (const Target& target : targets) {
        const Step step = stepTo(from, target, move);
        // Targets behind, level or less than a pixel ahead are no move in this direction.
        if (target.control == from.control || step.ahead < 1.0f) continue;
        anyInLine = anyInLine || step.inLine;
        nearest = std::min(nearest, step.ahead);
    }
    const Target* best = nullptr;
    std::pair<float, float> bestKey{std::numeric_limits<float>::max(), 0.0f};
    for (const Target& target : targets) {
        const Step step = stepTo(from, target, move);
        if (target.control == from.control || step.ahead < 1.0f) continue;
        // With a focus 40 high moving down and the nearest target 60 ahead, everything up to 80
        // ahead counts as that row.
        if (anyInLine ? !step.inLine : step.ahead > nearest + rowSlack) continue;
        // In line the nearest wins; in the nearest row the one least to the side.
        const std::pair<float, float> key =
            anyInLine ? std::pair{step.ahead, step.sideways} : std::pair{step.sideways, step.ahead};
        // On equal keys the earlier target in the list stays, so the result is stable.
        if (key < bestKey) {
            bestKey = key;
            best = &target;
        }
    }
    return best;
}

bool FocusNavigator::move(FocusMove move, const glm::vec2& screen) {
    const std::vector<Target> found = targets(screen);
    if (found.empty()) return false;
    const auto current = std::find_if(found.begin(), found.end(),
                                      [this](const Target& t) { return t.control == focused_.get(); });
    // A focus that was never set, has vanished or is now covered starts over at the first control,
    // whatever the direction asked for.
    if (current == found.end()) {
        focused_ = found.front().control;
        return true;
    }
    const auto index = static_cast<std::size_t>(current - found.begin());
    // Both ways wrap round. Adding the size before taking one away keeps the unsigned index from
    // underflowing: from 0 of 3, Previous gives 2.
    if (move == FocusMove::Next)
        focused_ = found[(index + 1) % found.size()].control;
    else if (move == FocusMove::Previous)
        focused_ = found[(index + found.size() - 1) % found.size()].control;
    else if (const Target* next = toward(found, *current, move))
        focused_ = next->control;
    // True even when no control lies that way, so the caller treats the key as taken at the edge
    // too.
    return true;
}

GameObject* FocusNavigator::focused(const glm::vec2& screen) const {
    return focusedRect(screen) ? focused_.get() : nullptr;
}

// A covered control yields nothing here but stays stored, so it has the focus again once
// uncovered, unless a move has gone elsewhere.
std::optional<CanvasRect> FocusNavigator::focusedRect(const glm::vec2& screen) const {
    GameObject* object = focused_.get();
    if (!object) return std::nullopt;
    for (const Target& target : targets(screen))
        if (target.control == object) return target.rect;
    return std::nullopt;
}

bool FocusNavigator::press(bool down, const glm::vec2& screen) {
    if (!down) {
        // An up without a recorded down is not taken, which lets the caller pass the key on. This
        // includes the up after a down on a slider, since that down records nothing.
        if (!pressedRect_) return false;
        const Target pressed{nullptr, *pressedRect_};
        // Cleared before the release, because the release may run a click handler that comes back
        // here.
        pressedRect_.reset();
        pointer_.release(kFocusPointer, pressed.middle());
        return true;
    }
    const std::optional<CanvasRect> rect = focusedRect(screen);
    // A slider follows left and right; a press would drag its knob to the middle.
    if (!rect || live<Slider>(*focused_.get())) return rect.has_value();
    pressedRect_ = rect;
    pointer_.press(kFocusPointer, Target{nullptr, *rect}.middle(), screen);
    return true;
}

bool FocusNavigator::stepSlider(int direction, const glm::vec2& screen) {
    GameObject* object = focused(screen);
    Slider* slider = object ? live<Slider>(*object) : nullptr;
    if (!slider) return false;
    // A range of 20 to 70 moves by 5 a step, and a direction of -1 lowers the value.
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
    slider->setValue(slider->value() + step * static_cast<float>(direction));
    return true;
}

}  // namespace engine
