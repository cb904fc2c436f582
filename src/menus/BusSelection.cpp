/*
 * Runs the gun showroom, where the player browses, buys, upgrades and equips guns. buildGuns makes
 * one entry per table row, and browsing ends in showGun, which sets the current gun and refreshes
 * its controls, bars and model. Purchases check ownership and money, write the profile in one
 * transaction, then redraw from it. The profile holds ownership, upgrade levels and the equipped
 * gun, while CurrentGun is merely the gun on show. Gun numbers index both the table and the guns
 * list, so buttons check the range before acting.
 */
#include "menus/BusSelection.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "menus/MainMenu.h"
#include "menus/MenuLinks.h"
#include "menus/MenuLoad.h"
#include "menus/RotateObject.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "platform/ui/Button.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

using engine::field;
using engine::Need;

int BusSelection::CurrentGun = 0;

namespace {

// Hands the reset function over during static initialisation, so no other code here has to
// register it.
const engine::ClassWideState::Owner kClassWideState(&BusSelection::resetClassWideState);

const char* const kMainMenu = "2 - MainMenu";
const char* const kInventry = "6 - Inventry";
const char* const kShop = "7 - Shop";

std::string text(int value) { return std::to_string(value); }

// A bar's number as a player reads it: whole stats plain, upgraded ones to a tenth.
std::string statText(float value) {
    // Rounding comes before the whole-number test, so 7.04 becomes 70 tenths and prints "7"
    // instead of "7.0", while 7.25 becomes 73 tenths and prints "7.3".
    const float tenths = std::round(value * 10.0f);
    char out[16];
    if (std::fmod(tenths, 10.0f) == 0.0f)
        std::snprintf(out, sizeof out, "%.0f", tenths / 10.0f);
    else
        std::snprintf(out, sizeof out, "%.1f", tenths / 10.0f);
    return out;
}

void show(engine::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

template <class T>
void showOwner(const engine::Ref<T>& component, bool on) {
    if (T* c = component.get()) c->gameObject().setActive(on);
}

void setText(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (engine::Text* t = label.get()) t->text = value;
}

}  // namespace

void BusSelection::resetClassWideState() { CurrentGun = 0; }

void BusSelection::reflect(engine::FieldVisitor& v) {
    field(v, "Name", Name);
    field(v, "m_Lock", m_Lock);
    field(v, "table", table);
    field(v, "stand", stand);
    field(v, "GunSpec", GunSpec);
    field(v, "GunRedrer", GunRedrer);
    field(v, "showroomCamera", showroomCamera);
    field(v, "cameraTarget", cameraTarget);
    field(v, "buyButton", buyButton);
    field(v, "price", price);
    field(v, "gold", gold);
    field(v, "money", money);
    field(v, "nocashPanal", nocashPanal);
    field(v, "requiredmoney", requiredmoney);
    field(v, "buyBtn", buyBtn, Need::Optional);
    field(v, "Equip", Equip);
    field(v, "Equiped", Equiped);
    field(v, "Upgrade", Upgrade);
    field(v, "upgradeLevel", upgradeLevel, Need::Optional);
    field(v, "Loading", Loading);
    field(v, "notice", notice, Need::Optional);
    v.operation("RightFun", &BusSelection::RightFun);
    v.operation("PreviousFun", &BusSelection::PreviousFun);
    v.operation("LeftFun", &BusSelection::LeftFun);
    v.operation("GunClick", &BusSelection::GunClick);
    v.operation("BuyButton", &BusSelection::BuyButton);
    v.operation("Upgrades", &BusSelection::Upgrades);
    v.operation("GunEquiped", &BusSelection::GunEquiped);
    v.operation("SelectGun", &BusSelection::SelectGun);
    v.operation("Checklock", &BusSelection::Checklock);
    v.operation("Checklock1", &BusSelection::Checklock1);
    v.operation("Checklock2", &BusSelection::Checklock2);
    v.operation("closePanal", &BusSelection::closePanal);
    v.operation("BackButton", &BusSelection::BackButton);
    v.operation("OnMissionClick", &BusSelection::OnMissionClick);
    v.operation("OnInventryClick", &BusSelection::OnInventryClick);
    v.operation("OnShopClick", &BusSelection::OnShopClick);
    v.operation("PrivacyPolicyBtn", &BusSelection::PrivacyPolicyBtn);
    v.operation("setPriceAndGold", &BusSelection::setPriceAndGold);
}

void BusSelection::onCreated() { buildGuns(); }

// Every row's model stands on the stand, hidden until its gun is shown.
void BusSelection::buildGuns() {
    // Starting from an empty list keeps a second call from doubling the entries. Without a table
    // the list stays empty.
    guns.clear();
    const GunTable* rows = table.get();
    if (!rows) return;
    for (const GunEntry& row : rows->guns) {
        Guns gun;
        gun.Name = row.Name;
        gun.Price = row.Price;
        if (row.model) {
            engine::GameObject& model = engine().instantiate(row.model, stand.get());
            model.setActive(false);
            gun.m_Gun = &model;
        }
        // A row without a model is added too, so that positions in guns keep matching the table's
        // rows.
        guns.push_back(std::move(gun));
    }
}

void BusSelection::onEnable() {
    setPriceAndGold();
    const std::string playerName = engine().prefs().getString("Name");
    for (const auto& label : Name) setText(label, playerName);
    // Ownership is settled before the first gun is shown, because showGun reads it to choose the
    // controls. The local guns is the table and hides the member list of that name.
    if (GunTable* guns = table.get()) guns->settleOwnership();
    setEquippedFlags(PlayerPrefManager::GetCurrentGun());
    // The screen opens on gun 0, whichever gun is equipped.
    if (count() > 0) LeftFun(0);
}

void BusSelection::setEquippedFlags(int gun) {
    Gun1 = gun == 0;
    Gun2 = gun == 1;
    // Stands for any gun other than 0 and 1, not just for number 2.
    Gun3 = !Gun1 && !Gun2;
}

bool BusSelection::owned(int gun) const {
    // The range is tested first, so the profile is not asked about a gun outside the table. A
    // stored value of 1 means owned.
    return gun >= 0 && gun < count() && PlayerPrefManager::GetGunsLock(text(gun)) == 1;
}

// Guards the button handlers: a number outside the table is logged, with what naming the attempted
// action, and the caller then does nothing.
bool BusSelection::inTable(int gun, const char* what) const {
    if (gun >= 0 && gun < count()) return true;
    engine().log().write("Gun " + text(gun) + " (" + what + ") is not in the gun table of " + text(count()));
    return false;
}

void BusSelection::RightFun() {
    // Wraps past the end: with three guns, 2 is followed by 0.
    if (count() > 0) LeftFun(activeObjectIdx + 1 < count() ? activeObjectIdx + 1 : 0);
}

void BusSelection::PreviousFun() {
    // Wraps the other way: with three guns, 0 is followed by 2.
    if (count() > 0) LeftFun(activeObjectIdx > 0 ? activeObjectIdx - 1 : count() - 1);
}

// Shows the gun with the given number rather than stepping left; RightFun and PreviousFun work out
// their target and pass it here.
void BusSelection::LeftFun(int I) {
    if (inTable(I, "browsed")) showGun(I);
}

void BusSelection::GunClick(int val) {
    if (!inTable(val, "clicked")) return;
    engine().log().write("Selected Gun value is " + text(PlayerPrefManager::GetGunsLock(text(val))));
    showGun(val);
}

// The caller must have checked the index, since guns is indexed here without a test. CurrentGun
// has to be set before SetLock, which takes no argument and works on it.
void BusSelection::showGun(int i) {
    activeObjectIdx = i;
    CurrentGun = i;
    SetLock();
    SetSpecsAndGUn(i);
    // Hiding the whole list first leaves no earlier model standing beside the new one.
    for (const Guns& gun : guns) show(gun.m_Gun.get(), false);
    engine::GameObject* model = guns[static_cast<std::size_t>(i)].m_Gun.get();
    if (engine::RawImage* view = GunRedrer.get())
        if (auto* turner = view->gameObject().getComponent<RotateObject>()) turner->SetWhatToRotate(model);
    // The model is null for a row that has none, and show passes over it.
    show(model, true);
    // Each gun is first seen from the side; the camera circles on from there.
    if (CamraRotation* turntable = showroomCamera.get()) turntable->RotateCam(cameraTarget.get());
}

// The name, the bars at the gun's upgrade level, and what its upgrades have done.
void BusSelection::SetSpecsAndGUn(int SelectedGunIndex) {
    Guns& gun = guns[static_cast<std::size_t>(SelectedGunIndex)];
    const GunEntry* row = table ? table->entry(SelectedGunIndex) : nullptr;
    // Leaves the bars and labels as they were when the table has no such row.
    if (!row) return;
    const int level = GunTable::upgradeLevel(SelectedGunIndex);
    const GunStats stats = row->statsAt(level);
    gun.Damage = stats.Damage;
    gun.Rang = stats.Rang;
    gun.Stability = stats.Stability;
    gun.MaxZoom = stats.MaxZoom;
    gun.MagSize = stats.MagSize;
    gun.FireRate = stats.FireRate;
    gun.Reloading = stats.Reloading;
    setText(GunSpec.GunName, gun.Name);
    // Pairs each slider with its figure. The order also fixes which label gets which number:
    // values[0] shows Damage and values[6] Reloading.
    const std::array<std::pair<engine::Ref<engine::Slider>*, float>, 7> bars = {{
        {&GunSpec.Damage, gun.Damage},
        {&GunSpec.range, gun.Rang},
        {&GunSpec.Stability, gun.Stability},
        {&GunSpec.MaxZoom, gun.MaxZoom},
        {&GunSpec.MagSize, gun.MagSize},
        {&GunSpec.FireRate, gun.FireRate},
        {&GunSpec.Reloading, gun.Reloading},
    }};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        if (engine::Slider* bar = bars[b].first->get()) bar->setValue(bars[b].second);
        // The list of number labels may be shorter than the bars; those without a label just move
        // their slider.
        if (b < GunSpec.values.size()) setText(GunSpec.values[b], statText(bars[b].second));
    }
    if (!owned(SelectedGunIndex))
        setText(upgradeLevel, "");
    else if (row->canUpgrade(level))
        setText(upgradeLevel, "Upgrade " + text(level) + " of " + text(GunTable::kMaxUpgrade));
    else
        setText(upgradeLevel, "Fully upgraded");
}

// The controls of the gun on show: a locked gun offers its price and Buy; an owned one Equip (or the
// badge) and, while it can still improve, an upgrade for its price.
void BusSelection::SetLock() {
    const bool have = owned(CurrentGun);
    const GunEntry* row = table ? table->entry(CurrentGun) : nullptr;
    // Requires ownership as well, so a locked gun never offers an upgrade, whatever level is
    // stored for it.
    const bool improves = have && row && row->canUpgrade(GunTable::upgradeLevel(CurrentGun));
    const bool equipped = have && PlayerPrefManager::GetCurrentGun() == CurrentGun;
    showOwner(m_Lock, !have);
    show(buyButton.get(), !have);
    show(buyBtn.get(), !have);
    show(Equiped.get(), equipped);
    show(Equip.get(), have && !equipped);
    show(Upgrade.get(), have);
    // The upgrade button stays visible on a fully upgraded gun but cannot be pressed, and the
    // price then reads "-".
    if (engine::GameObject* button = Upgrade.get())
        if (auto* control = button->getComponent<engine::Button>()) control->interactable = improves;
    if (!have)
        setText(price, text(guns[static_cast<std::size_t>(CurrentGun)].Price));
    else
        setText(price, improves ? text(GunTable::kUpgradePrice) : "-");
}

void BusSelection::refuseNoCash(int needed) {
    // Shows the full price, not the amount the player is short of.
    setText(requiredmoney, text(needed));
    menus::showPanel(*this, nocashPanal.get());
}

// The debit and the gun land together or not at all; a gun already owned is not sold again.
void BusSelection::BuyButton() {
    if (!inTable(CurrentGun, "bought")) return;
    // Tested before the money, so pressing Buy on an owned gun neither charges nor opens the
    // no-cash panel.
    if (owned(CurrentGun)) {
        engine().log().write("Gun " + text(CurrentGun) + " is owned already; nothing to buy");
        return;
    }
    const int cost = guns[static_cast<std::size_t>(CurrentGun)].Price;
    const int have = PlayerPrefManager::GetMoney();
    // Having exactly the price is enough: 500 against a cost of 500 goes through and leaves 0.
    if (have < cost) {
        refuseNoCash(cost);
        return;
    }
    // Both writes below must stay between this line and commit; moving one out could leave the
    // player charged without the gun, or the reverse.
    engine::PrefTransaction purchase(engine().prefs(), engine::PrefDurability::Synced);
    PlayerPrefManager::SetMoney(saturatingAdd(have, -cost));
    PlayerPrefManager::SetGunsLock(1, text(CurrentGun));
    purchase.commit();
    // Raised after the commit, so that whoever listens reads the settled profile. The redraws
    // below read it again too.
    Data::RaiseOnUpdateValue();
    setPriceAndGold();
    SetLock();
    SetSpecsAndGUn(CurrentGun);
}

// An upgrade is paid only for an owned gun it still improves, the debit and the level in one change.
void BusSelection::Upgrades() {
    if (!inTable(CurrentGun, "upgraded")) return;
    const GunEntry* row = table ? table->entry(CurrentGun) : nullptr;
    const int level = GunTable::upgradeLevel(CurrentGun);
    // The level read above decides both whether an upgrade is left and, plus one, what is stored,
    // so a gun at its limit is refused before money is looked at.
    if (!owned(CurrentGun) || !row || !row->canUpgrade(level)) {
        engine().log().write("Gun " + text(CurrentGun) + " cannot be upgraded now; nothing charged");
        return;
    }
    const int have = PlayerPrefManager::GetMoney();
    // The price is the same at each level.
    if (have < GunTable::kUpgradePrice) {
        refuseNoCash(GunTable::kUpgradePrice);
        return;
    }
    engine::PrefTransaction upgrade(engine().prefs(), engine::PrefDurability::Synced);
    PlayerPrefManager::SetMoney(saturatingAdd(have, -GunTable::kUpgradePrice));
    PlayerPrefManager::SetGunUpgrade(level + 1, text(CurrentGun));
    upgrade.commit();
    Data::RaiseOnUpdateValue();
    setPriceAndGold();
    SetLock();
    SetSpecsAndGUn(CurrentGun);
}

void BusSelection::GunEquiped() {
    if (!inTable(CurrentGun, "equipped")) return;
    if (!owned(CurrentGun)) {
        engine().log().write("Gun " + text(CurrentGun) + " is not owned; it cannot be equipped");
        return;
    }
    PlayerPrefManager::SetCurrentGun(CurrentGun);
    // Keeps the tab flags in step with the profile entry just written.
    setEquippedFlags(CurrentGun);
    // Swaps just the badge and the Equip button; price and upgrade controls do not depend on which
    // gun is equipped.
    show(Equiped.get(), true);
    show(Equip.get(), false);
}

// Shows the equipped gun itself, so what the buttons act on is what the player sees.
void BusSelection::SelectGun() {
    // Does nothing, without a log line, while a locked gun is on show.
    if (!owned(CurrentGun)) return;
    const int equipped = table ? table->equipped() : 0;
    if (!inTable(equipped, "selected")) return;
    showGun(equipped);
    // Must follow showGun, whose SetLock has just written the upgrade price or "-" into this
    // label.
    setText(price, kEquipped);
}

void BusSelection::Checklock() { checklock(Gun1); }
void BusSelection::Checklock1() { checklock(Gun2); }
void BusSelection::Checklock2() { checklock(Gun3); }

// A tab's check agrees with the profile: the badge only for the equipped gun, Equip and Upgrade only for
// an owned one, Buy only for a locked one.
void BusSelection::checklock(bool flag) {
    // Needed because SetLock reads the price from guns by CurrentGun without a range test.
    if (!inTable(CurrentGun, "checked")) return;
    // The flag affects just the log line; the controls come from SetLock, which reads the profile
    // itself.
    const bool equipped = flag && owned(CurrentGun) && PlayerPrefManager::GetCurrentGun() == CurrentGun;
    engine().log().write(equipped ? "pak1" : "pak2");
    SetLock();
}

void BusSelection::closePanal(engine::GameObject* go) { show(go, false); }

void BusSelection::open(const std::string& scene) {
    // A negative index means the scene is not in the list, so the player gets a notice, if the
    // scene has one, and stays on this screen.
    if (engine().scenes().indexOf(scene) < 0) {
        if (MenuNotice* line = notice.get()) line->Show(MainMenu::comingText(scene));
        return;
    }
    menus::loadBehind(*this, Loading.get(), scene);
}

void BusSelection::BackButton() { open(kMainMenu); }
void BusSelection::OnMissionClick() { open(kMainMenu); }
void BusSelection::OnInventryClick() { open(kInventry); }
void BusSelection::OnShopClick() { open(kShop); }

void BusSelection::PrivacyPolicyBtn() { menus::openLink(engine(), menus::Link::PrivacyPolicy); }

// Rereads both balances from the profile, so call it after a change has been written; here that is
// on enable and after a purchase or upgrade.
void BusSelection::setPriceAndGold() {
    for (const auto& label : gold) setText(label, text(PlayerPrefManager::GetGold()));
    for (const auto& label : money) setText(label, text(PlayerPrefManager::GetMoney()));
}
