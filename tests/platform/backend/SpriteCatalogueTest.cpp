#include <gtest/gtest.h>

#include <string>

#include "platform/backend/desktop/SpriteLibrary.h"
#include "platform/core/SpriteCatalogue.h"
#include "platform/packages/ScopeGun.h"

namespace engine {
namespace {

// A name the loader accepts but the window cannot draw would show as a white box.
TEST(SpriteCatalogue, EveryNameTheLoaderAcceptsHasADrawing) {
    ASSERT_FALSE(SpriteCatalogue::names().empty());
    for (std::string_view name : SpriteCatalogue::names())
        EXPECT_TRUE(SpriteLibrary::knows(std::string(name))) << name;
    EXPECT_TRUE(SpriteCatalogue::knows(ScopeGun{}.crossHairSprite.str())) << "the gun's own cross-hair";
    EXPECT_FALSE(SpriteCatalogue::knows("Crosshair")) << "names are matched letter for letter";
    EXPECT_FALSE(SpriteCatalogue::knows(""));
}

}  // namespace
}  // namespace engine
