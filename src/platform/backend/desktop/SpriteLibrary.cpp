/*
 * Draws the interface's named sprites as vector shapes into an ImGui draw list, so they need no
 * image files and stay sharp at any size. draw looks a name up in one table of painter functions,
 * wraps the target rectangle and tint in a Pen, and lets the painter add its shapes inside a clip
 * rectangle. Painters work in the Pen's centred unit square, and since later shapes cover earlier
 * ones, the order of calls within a painter is part of the picture.
 */
#include "platform/backend/desktop/SpriteLibrary.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// A sprite's frame: the square inside its rect and the colour to multiply by.
struct Pen {
    // Held by reference, so a Pen must not outlive the draw list; here each one lasts for a single
    // draw call.
    ImDrawList& list;
    CanvasRect rect;
    glm::vec4 tint;

    ImVec2 centre() const { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }
    // Half the shorter side, which keeps shapes undistorted in oblong rects: in one of 200 by 100
    // it is 50, so u = 1 lies 50 pixels right of the centre, not at the edge.
    float radius() const { return std::min(rect.width, rect.height) * 0.5f; }
    // A point in the centred square, (-1,-1) top-left to (1,1) bottom-right.
    ImVec2 at(float u, float v) const {
        const ImVec2 c = centre();
        return {c.x + u * radius(), c.y + v * radius()};
    }
    // The tint multiplies, so a white tint keeps the painter's colours, a darker one dims them,
    // and its alpha fades the whole sprite. Black parts stay black under any tint.
    ImU32 color(float r, float g, float b, float a = 1.0f) const {
        return ImGui::ColorConvertFloat4ToU32(ImVec4(r * tint.r, g * tint.g, b * tint.b, a * tint.a));
    }
};

// Fills the whole rect rather than the centred square, as it stands in for names that have no
// painter.
void rounded(const Pen& p, float r, float g, float b, float a) {
    const float corner = std::min(p.rect.width, p.rect.height) * 0.2f;
    p.list.AddRectFilled({p.rect.x, p.rect.y}, {p.rect.x + p.rect.width, p.rect.y + p.rect.height},
                         p.color(r, g, b, a), corner);
}

void coin(const Pen& p) {
    const float r = p.radius();
    p.list.AddCircleFilled(p.centre(), r, p.color(0.85f, 0.62f, 0.1f), 40);
    p.list.AddCircleFilled(p.centre(), r * 0.82f, p.color(1.0f, 0.82f, 0.2f), 40);
    // Line widths scale with the sprite but do not drop below a pixel: at a radius of 8 the scaled
    // width would be 0.64, so 1 is used.
    p.list.AddCircle(p.centre(), r * 0.62f, p.color(0.85f, 0.62f, 0.1f), 40, std::max(1.0f, r * 0.08f));
    p.list.AddCircleFilled(p.at(-0.35f, -0.4f), r * 0.12f, p.color(1.0f, 0.97f, 0.8f), 16);
}

void cash(const Pen& p) {
    // The note is as wide as the square and 0.55 as tall, with its details laid on top from the
    // centre.
    const ImVec2 a = p.at(-1.0f, -0.55f), b = p.at(1.0f, 0.55f);
    const float r = p.radius();
    p.list.AddRectFilled(a, b, p.color(0.18f, 0.55f, 0.25f), r * 0.08f);
    p.list.AddRect(p.at(-0.88f, -0.43f), p.at(0.88f, 0.43f), p.color(0.55f, 0.85f, 0.55f), r * 0.05f, 0,
                   std::max(1.0f, r * 0.05f));
    p.list.AddCircleFilled(p.centre(), r * 0.3f, p.color(0.55f, 0.85f, 0.55f), 24);
    p.list.AddCircleFilled(p.centre(), r * 0.18f, p.color(0.18f, 0.55f, 0.25f), 24);
}

void skull(const Pen& p) {
    const float r = p.radius();
    const ImU32 bone = p.color(0.95f, 0.93f, 0.88f), dark = p.color(0.1f, 0.1f, 0.1f);
    // The pale head and jaw go first; eyes, nose and teeth are then painted over them in the dark
    // colour.
    p.list.AddCircleFilled(p.at(0.0f, -0.15f), r * 0.72f, bone, 32);
    p.list.AddRectFilled(p.at(-0.42f, 0.3f), p.at(0.42f, 0.85f), bone, r * 0.12f);
    p.list.AddCircleFilled(p.at(-0.3f, -0.1f), r * 0.2f, dark, 20);
    p.list.AddCircleFilled(p.at(0.3f, -0.1f), r * 0.2f, dark, 20);
    p.list.AddTriangleFilled(p.at(0.0f, 0.12f), p.at(-0.1f, 0.32f), p.at(0.1f, 0.32f), dark);
    for (float x : {-0.2f, 0.0f, 0.2f})
        p.list.AddLine(p.at(x, 0.55f), p.at(x, 0.85f), dark, std::max(1.0f, r * 0.06f));
}

void star(const Pen& p) {
    ImVec2 points[10];
    for (int i = 0; i < 10; ++i) {
        // Points are 36 degrees apart, starting straight up because y grows downward. Even ones
        // reach the tips and odd ones the notches at 0.45.
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float reach = i % 2 == 0 ? 1.0f : 0.45f;
        points[i] = p.at(std::cos(angle) * reach, std::sin(angle) * reach + 0.05f);
    }
    const ImU32 fill = p.color(1.0f, 0.8f, 0.15f);
    // The outline is concave, so it is filled as ten triangles from the centre. The modulo joins
    // point 9 back to point 0.
    for (int i = 0; i < 10; ++i) p.list.AddTriangleFilled(p.centre(), points[i], points[(i + 1) % 10], fill);
    p.list.AddPolyline(points, 10, p.color(0.8f, 0.5f, 0.05f), ImDrawFlags_Closed,
                       std::max(1.0f, p.radius() * 0.06f));
}

void lock(const Pen& p) {
    const float r = p.radius();
    // With y growing downward, the angles from pi to 2 pi trace the upper half circle, which forms
    // the top of the shackle.
    p.list.PathArcTo(p.at(0.0f, -0.2f), r * 0.42f, kPi, 2.0f * kPi, 20);
    p.list.PathStroke(p.color(0.55f, 0.55f, 0.6f), 0, r * 0.16f);
    p.list.AddLine(p.at(-0.42f, -0.2f), p.at(-0.42f, 0.05f), p.color(0.55f, 0.55f, 0.6f), r * 0.16f);
    p.list.AddLine(p.at(0.42f, -0.2f), p.at(0.42f, 0.05f), p.color(0.55f, 0.55f, 0.6f), r * 0.16f);
    // Drawn after the shackle so that it covers the ends of both legs, which run down to 0.05
    // while the body starts at 0.
    p.list.AddRectFilled(p.at(-0.7f, 0.0f), p.at(0.7f, 0.95f), p.color(0.85f, 0.65f, 0.15f), r * 0.12f);
    p.list.AddCircleFilled(p.at(0.0f, 0.4f), r * 0.13f, p.color(0.3f, 0.2f, 0.05f), 16);
    p.list.AddRectFilled(p.at(-0.05f, 0.4f), p.at(0.05f, 0.7f), p.color(0.3f, 0.2f, 0.05f));
}

// The gap is a share of the half side and the thickness is in pixels. A gap of 0 makes the arms
// meet. The colour is used as given, so callers tint it first through Pen::color.
void crossHair(const Pen& p, float gap, float thickness, ImU32 color) {
    p.list.AddLine(p.at(-1.0f, 0.0f), p.at(-gap, 0.0f), color, thickness);
    p.list.AddLine(p.at(gap, 0.0f), p.at(1.0f, 0.0f), color, thickness);
    p.list.AddLine(p.at(0.0f, -1.0f), p.at(0.0f, -gap), color, thickness);
    p.list.AddLine(p.at(0.0f, gap), p.at(0.0f, 1.0f), color, thickness);
}

void reticle(const Pen& p) {
    const float r = p.radius();
    const ImU32 line = p.color(0.1f, 0.1f, 0.1f);
    // The arms start at 0.25 and the ring lies at 0.5, so the two cross while the middle stays
    // open for the dot.
    crossHair(p, 0.25f, std::max(1.0f, r * 0.06f), line);
    p.list.AddCircle(p.centre(), r * 0.5f, line, 32, std::max(1.0f, r * 0.05f));
    p.list.AddCircleFilled(p.centre(), std::max(1.0f, r * 0.05f), p.color(0.9f, 0.1f, 0.1f), 12);
}

// Light arms with a dark rim around a red dot, so it reads on sky and on walls alike.
void crosshairSprite(const Pen& p) {
    const float r = p.radius();
    // The rim is the full width of the dark stroke, so half the extra shows on each side. At a
    // radius of 10, thin is 2 and rim is 5, leaving 1.5 pixels of dark either side.
    const float thin = std::max(2.0f, r * 0.13f), rim = thin + std::max(3.0f, r * 0.2f);
    const ImU32 dark = p.color(0.0f, 0.0f, 0.0f, 0.9f);
    crossHair(p, 0.3f, rim, dark);
    crossHair(p, 0.3f, thin, p.color(1.0f, 1.0f, 1.0f));
    p.list.AddCircleFilled(p.centre(), std::max(2.5f, r * 0.16f), dark, 12);
    p.list.AddCircleFilled(p.centre(), std::max(1.5f, r * 0.09f), p.color(0.95f, 0.1f, 0.1f), 12);
}

// Black everywhere outside the lens circle, a thin cross and range marks
// inside.
void scope(const Pen& p) {
    const float r = p.radius() * 0.98f;
    const float cover = std::hypot(p.rect.width, p.rect.height);
    const ImU32 black = p.color(0.0f, 0.0f, 0.0f);
    // One very thick circle blacks out the surroundings. A stroke is centred on its radius, so
    // this one runs from r out to r + cover. In a rect of 1600 by 1200, r is 588 and cover 2000:
    // black spans 588 to 2588, well past the corners at 1000. The clip rectangle set by draw trims
    // the excess.
    p.list.AddCircle(p.centre(), r + cover * 0.5f, black, 128, cover);
    p.list.AddCircle(p.centre(), r, p.color(0.08f, 0.08f, 0.08f), 128, std::max(2.0f, r * 0.02f));
    const float thin = std::max(1.0f, r * 0.004f);
    p.list.AddLine({p.centre().x - r, p.centre().y}, {p.centre().x + r, p.centre().y}, black, thin);
    p.list.AddLine({p.centre().x, p.centre().y - r}, {p.centre().x, p.centre().y + r}, black, thin);
    // Marks sit at 12, 24, 36 and 48 percent of the lens radius on each arm, as short ticks across
    // the line.
    for (int mark = 1; mark <= 4; ++mark) {
        const float d = r * 0.12f * static_cast<float>(mark), half = r * 0.015f;
        for (float sign : {-1.0f, 1.0f}) {
            const ImVec2 c = p.centre();
            p.list.AddLine({c.x + sign * d, c.y - half}, {c.x + sign * d, c.y + half}, black, thin);
            p.list.AddLine({c.x - half, c.y + sign * d}, {c.x + half, c.y + sign * d}, black, thin);
        }
    }
}

// Lift scales red, green and blue but leaves alpha alone. Each is capped at 1 before the tint
// applies, so 0.95 lifted by 1.08 gives 1 rather than 1.026.
ImU32 shade(const Pen& p, const glm::vec4& c, float lift = 1.0f) {
    return p.color(std::min(1.0f, c.r * lift), std::min(1.0f, c.g * lift), std::min(1.0f, c.b * lift), c.a);
}

void button(const Pen& p) {
    const ImVec2 a{p.rect.x, p.rect.y}, b{p.rect.x + p.rect.width, p.rect.y + p.rect.height};
    const float corner = std::min(p.rect.width, p.rect.height) * 0.25f;
    p.list.AddRectFilled(a, b, shade(p, SpriteLibrary::kAccent, 0.85f), corner);
    // A lighter upper half over the darker base makes the button look raised. Only its top corners
    // are rounded, so the seam across the middle stays straight.
    p.list.AddRectFilled(a, {b.x, a.y + p.rect.height * 0.5f}, shade(p, SpriteLibrary::kAccent, 1.08f), corner,
                         ImDrawFlags_RoundCornersTop);
    p.list.AddRect(a, b, shade(p, SpriteLibrary::kOutline), corner, 0, 2.0f);
}

void panel(const Pen& p) {
    const ImVec2 a{p.rect.x, p.rect.y}, b{p.rect.x + p.rect.width, p.rect.y + p.rect.height};
    const float corner = std::min(p.rect.width, p.rect.height) * 0.06f;
    p.list.AddRectFilled(a, b, shade(p, SpriteLibrary::kPanel), corner);
    // Takes the accent's colour but sets its own alpha of 0.7. The border comes after the fill,
    // which would otherwise hide its inner half.
    p.list.AddRect(a, b, p.color(SpriteLibrary::kAccent.r, SpriteLibrary::kAccent.g, SpriteLibrary::kAccent.b, 0.7f),
                   corner, 0, 2.0f);
}

// The second disc leaves the outer 12 percent of the darker one showing as a rim. Both are
// slightly see-through, so the background shows through more at the rim than in the middle.
void roundIcon(const Pen& p, float r, float g, float b) {
    p.list.AddCircleFilled(p.centre(), p.radius(), p.color(r * 0.6f, g * 0.6f, b * 0.6f, 0.9f), 40);
    p.list.AddCircleFilled(p.centre(), p.radius() * 0.88f, p.color(r, g, b, 0.9f), 40);
}

void fire(const Pen& p) {
    roundIcon(p, 0.85f, 0.15f, 0.12f);
    const ImU32 white = p.color(1.0f, 1.0f, 1.0f);
    const float r = p.radius();
    p.list.AddCircle(p.centre(), r * 0.45f, white, 32, std::max(1.5f, r * 0.08f));
    p.list.AddCircleFilled(p.centre(), r * 0.1f, white, 12);
    // A Pen shrunk to 60 percent about the same centre. Its arms run from 0.55 to 1 of its own
    // half side, which is 0.33 to 0.6 of the full icon, so they cross the ring at 0.45.
    const Pen inner{p.list,
                    {p.rect.x + p.rect.width * 0.2f, p.rect.y + p.rect.height * 0.2f, p.rect.width * 0.6f,
                     p.rect.height * 0.6f},
                    p.tint};
    crossHair(inner, 0.55f, std::max(1.5f, r * 0.08f), white);
}

void scopeButton(const Pen& p) {
    roundIcon(p, 0.2f, 0.22f, 0.26f);
    const ImU32 white = p.color(1.0f, 1.0f, 1.0f);
    const float r = p.radius();
    p.list.AddCircle(p.centre(), r * 0.55f, white, 32, std::max(1.5f, r * 0.07f));
    // At half size the arms end at 0.5 of the icon's radius, just inside the ring at 0.55.
    const Pen inner{p.list,
                    {p.rect.x + p.rect.width * 0.25f, p.rect.y + p.rect.height * 0.25f, p.rect.width * 0.5f,
                     p.rect.height * 0.5f},
                    p.tint};
    crossHair(inner, 0.0f, std::max(1.0f, r * 0.04f), white);
}

void headshot(const Pen& p) {
    const float r = p.radius();
    const ImU32 red = p.color(0.9f, 0.12f, 0.1f);
    p.list.AddCircleFilled(p.at(0.0f, -0.25f), r * 0.45f, p.color(0.95f, 0.93f, 0.88f), 32);
    // Shoulders are rounded at the top only, so the figure ends in a flat base.
    p.list.AddRectFilled(p.at(-0.55f, 0.3f), p.at(0.55f, 0.95f), p.color(0.95f, 0.93f, 0.88f), r * 0.3f,
                         ImDrawFlags_RoundCornersTop);
    p.list.AddCircle(p.at(0.0f, -0.25f), r * 0.3f, red, 32, std::max(1.5f, r * 0.07f));
    const Pen aim{
        p.list, {p.rect.x, p.rect.y - p.rect.height * 0.125f, p.rect.width, p.rect.height * 0.75f}, p.tint};
    crossHair(aim, 0.15f, std::max(1.5f, r * 0.06f), red);
}

void caution(const Pen& p) {
    const float r = p.radius();
    p.list.AddTriangleFilled(p.at(0.0f, -0.95f), p.at(-1.0f, 0.85f), p.at(1.0f, 0.85f),
                             p.color(0.1f, 0.1f, 0.1f));
    // The smaller yellow triangle leaves the dark one visible as a border, so it must be drawn
    // second.
    p.list.AddTriangleFilled(p.at(0.0f, -0.75f), p.at(-0.83f, 0.75f), p.at(0.83f, 0.75f),
                             p.color(1.0f, 0.8f, 0.1f));
    p.list.AddRectFilled(p.at(-0.08f, -0.35f), p.at(0.08f, 0.3f), p.color(0.1f, 0.1f, 0.1f), r * 0.04f);
    p.list.AddCircleFilled(p.at(0.0f, 0.5f), r * 0.1f, p.color(0.1f, 0.1f, 0.1f), 12);
}

// Four short diagonal strokes around the centre, dark-rimmed to read on any
// background.
void hitMarker(const Pen& p, ImU32 stroke) {
    const float r = p.radius();
    const float thin = std::max(1.5f, r * 0.1f), rim = thin + std::max(2.0f, r * 0.08f);
    for (float u : {-1.0f, 1.0f})
        for (float v : {-1.0f, 1.0f}) {
            // Strokes run from 0.35 to 0.9 along each diagonal, leaving the centre open. As they
            // do not meet, each can draw its own rim just before its light line.
            const ImVec2 inner = p.at(u * 0.35f, v * 0.35f), outer = p.at(u * 0.9f, v * 0.9f);
            p.list.AddLine(inner, outer, p.color(0.05f, 0.05f, 0.05f, 0.8f), rim);
            p.list.AddLine(inner, outer, stroke, thin);
        }
}

void hitmarkerSprite(const Pen& p) { hitMarker(p, p.color(1.0f, 1.0f, 1.0f)); }

// Same shape as the plain marker; only the stroke colour tells them apart.
void headMarkerSprite(const Pen& p) { hitMarker(p, p.color(1.0f, 0.15f, 0.1f)); }

using Painter = std::function<void(const Pen&)>;

// Built on the first call and kept for the rest of the run. knows and draw both read this table,
// so a new sprite needs just a painter and an entry here. Names must be unique, because a map
// keeps only the first of two equal keys.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table{{"coin", coin},
                                                      {"cash", cash},
                                                      {"skull", skull},
                                                      {"star", star},
                                                      {"lock", lock},
                                                      {"reticle", reticle},
                                                      {"crosshair", crosshairSprite},
                                                      {"scope", scope},
                                                      {"button", button},
                                                      {"panel", panel},
                                                      {"fire", fire},
                                                      {"scope_button", scopeButton},
                                                      {"headshot", headshot},
                                                      {"caution", caution},
                                                      {"hitmarker", hitmarkerSprite},
                                                      {"hitmarker_head", headMarkerSprite}};
    return table;
}
}  // namespace

// A false answer does not stop draw, which shows a plain rounded rectangle for such names.
bool SpriteLibrary::knows(const std::string& name) { return painters().count(name) > 0; }

void SpriteLibrary::draw(ImDrawList& list, const std::string& name, const CanvasRect& rect,
                         const glm::vec4& color, float fillAmount) {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // Returns before the clip rectangle is pushed, so pushes and pops stay paired.
    if (fill <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // A partial fill cuts the sprite off rather than squeezing it: at 0.25 a sprite 200 wide shows
    // its left 50 pixels. The last argument intersects with the clip already in force, so a sprite
    // cannot spill out of its parent's area.
    list.PushClipRect({rect.x, rect.y}, {rect.x + rect.width * fill, rect.y + rect.height}, true);
    const Pen pen{list, rect, color};
    auto it = painters().find(name);
    if (it == painters().end())
        rounded(pen, 1.0f, 1.0f, 1.0f, 1.0f);
    else
        it->second(pen);
    list.PopClipRect();
}

}  // namespace engine
