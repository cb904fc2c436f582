#include "menus/TaptoPlayScript.h"

#include "menus/MenuLinks.h"
#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"

namespace {
const char* const kMainMenu = "2 - MainMenu";
}  // namespace

void TaptoPlayScript::reflect(engine::FieldVisitor& v) {
    field(v, "NextLevelName", NextLevelName);
    field(v, "loading", loading);
    field(v, "isDeletePrefs", isDeletePrefs);
    if (isDeletePrefs)
        v.refuse("isDeletePrefs", "a development reset that wipes the player's profile; set it from code");
    v.operation("LoadMenuScene", &TaptoPlayScript::LoadMenuScene);
    v.operation("PrivacyPolicyBtn", &TaptoPlayScript::PrivacyPolicyBtn);
}

// The reset lands whole in the same frame, after the load was asked for and before the hub starts.
void TaptoPlayScript::onStart() {
    LoadMenuScene();
    if (!isDeletePrefs) return;
    {
        engine::PrefTransaction reset(engine().prefs(), engine::PrefDurability::Synced);
        engine().prefs().deleteAll();
        PlayerPrefManager::SetMoney(kResetMoney);
        reset.commit();
    }
    Data::RaiseOnUpdateValue();
}

// A next scene missing from the build order falls back to the hub rather than strand the player here.
void TaptoPlayScript::LoadMenuScene() {
    std::string scene = NextLevelName;
    if (engine().scenes().indexOf(scene) < 0) {
        engine().log().write("Start screen: \"" + scene + "\" is not in the build order; going to the menu");
        scene = kMainMenu;
    }
    menus::loadBehind(*this, loading.get(), scene);
}

void TaptoPlayScript::PrivacyPolicyBtn() { menus::openLink(engine(), menus::Link::StartPrivacyPolicy); }
