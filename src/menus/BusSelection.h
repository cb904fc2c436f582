#pragma once

#include <string>
#include <vector>

#include "camera/CamraRotation.h"
#include "combat/GunTable.h"
#include "menus/BusSelectionRecords.h"
#include "menus/MenuNotice.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

// The gun showroom "5 - GunSelection": one gun of the table at a time on the stand, its name, stat bars and
// price; locked guns are bought with money, owned ones equipped and upgraded. Its buttons play no click.
class BusSelection : public engine::Component {
    SNIPER_COMPONENT(BusSelection)

public:
    // The gun on show, kept for the whole run.
    static int CurrentGun;
    static void resetClassWideState();

    std::vector<engine::Ref<engine::Text>> Name;
    engine::Ref<engine::Image> m_Lock;
    engine::Ref<GunTable> table;
    // Each gun's model is copied under it.
    engine::Ref<engine::GameObject> stand;
    DisplayGunsSpecification GunSpec;
    // Shows the showroom view; its RotateObject turns the gun on show.
    engine::Ref<engine::RawImage> GunRedrer;
    // The turntable camera the view shows, circling `cameraTarget` (the stand's middle, facing the view).
    engine::Ref<CamraRotation> showroomCamera;
    engine::Ref<engine::GameObject> cameraTarget;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::Text> price;
    std::vector<engine::Ref<engine::Text>> gold;
    std::vector<engine::Ref<engine::Text>> money;
    engine::Ref<engine::GameObject> nocashPanal;
    engine::Ref<engine::Text> requiredmoney;
    engine::Ref<engine::GameObject> buyBtn;
    engine::Ref<engine::GameObject> Equip;
    engine::Ref<engine::GameObject> Equiped;
    engine::Ref<engine::GameObject> Upgrade;
    // Tells an owned gun's upgrades ("Upgrade 2 of 5").
    engine::Ref<engine::Text> upgradeLevel;
    engine::Ref<engine::GameObject> Loading;
    // Answers a screen that is not in the build order yet.
    engine::Ref<MenuNotice> notice;

    // Built from the table when the screen is created.
    std::vector<Guns> guns;
    int activeObjectIdx = 0;
    // Which gun is equipped: gun 0, gun 1, or any other.
    bool Gun1 = true;
    bool Gun2 = false;
    bool Gun3 = false;

    static constexpr const char* kEquipped = "EQUIPIED";

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onEnable() override;

    void RightFun();
    void PreviousFun();
    void LeftFun(int I);
    void GunClick(int val);
    void BuyButton();
    void Upgrades();
    void GunEquiped();
    void SelectGun();
    void Checklock();
    void Checklock1();
    void Checklock2();
    void closePanal(engine::GameObject* go);
    void BackButton();
    void OnMissionClick();
    void OnInventryClick();
    void OnShopClick();
    void PrivacyPolicyBtn();
    void setPriceAndGold();

    bool owned(int gun) const;
    int count() const { return static_cast<int>(guns.size()); }

private:
    void buildGuns();
    void setEquippedFlags(int gun);
    void showGun(int i);
    void SetSpecsAndGUn(int SelectedGunIndex);
    void SetLock();
    void checklock(bool flag);
    void refuseNoCash(int needed);
    void open(const std::string& scene);
    bool inTable(int gun, const char* what) const;
};
