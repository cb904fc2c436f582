#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Service.h"
#include "platform/pictures/PictureFile.h"

namespace engine {

class Engine;

// A sprite's picture as the game draws it. `slices` (left, top, right, bottom, in picture
// units) are the borders kept at their size while the middle stretches; all zero for a
// picture drawn whole, fitted into its rect keeping its shape. `surround` is the colour of
// the rest of that rect (clear by default): the scope's black around its lens.
struct Sprite {
    std::string file;  // relative to the asset directory
    std::unique_ptr<PictureFile> picture;
    glm::vec4 slices{0.0f};
    glm::vec4 surround{0.0f};

    bool sliced() const { return slices != glm::vec4(0.0f); }
};

// The pictures of the asset directory the engine's loader reads, each decoded on first
// use and kept; a sprite whose file is missing or broken is remembered with why.
class PictureShelf : public Service {
public:
    explicit PictureShelf(Engine& engine) : engine_(engine) {}

    // The sprite of that name, or null when it cannot be drawn.
    const Sprite* find(const std::string& name);
    // Why the sprite of that name cannot be drawn, or empty when it can.
    std::string problem(const std::string& name);
    // SVGs are then measured by the size they state (see Measure): a game's loads run no drawer,
    // while a check keeps drawing each picture once to refuse one that cannot be drawn.
    void trustStatedSizes() { measure_ = Measure::Stated; }

private:
    struct Entry {
        std::unique_ptr<Sprite> sprite;
        std::string problem;
    };

    const Entry& entry(const std::string& name);
    Entry load(const std::string& name) const;

    Engine& engine_;
    std::string root_;
    Measure measure_ = Measure::Drawn;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
