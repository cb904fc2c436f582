#pragma once

#include <string>
#include <vector>

#include "menus/IapPanel.h"
#include "menus/ShopRecords.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "profile/ButtonSoundLookup.h"

// The shop "7 - Shop": watch-video offers, each paying its gold or money once its count of watched videos,
// kept in the profile across visits, reaches its need. Pressing an offer plays the house video for it; the
// reward dispatch counts the video, and this screen shows the counts and what a video brought.
class ShopManager : public engine::Component {
    SNIPER_COMPONENT(ShopManager)

public:
    // Gold offer n and money offer n both need numberOfvideo[n] videos.
    std::vector<int> numberOfvideo;
    std::vector<int> GoldReward;
    std::vector<int> reward;
    // Progress of the gold offers ("1 / 3"); the money offers have labels of their own, as a label shared
    // by two counters would show only the one counted last.
    std::vector<engine::Ref<engine::Text>> watchvideoCount;
    std::vector<engine::Ref<engine::Text>> watchvideoCountMoney;
    // What each gold and money offer pays, written from the table so the cards cannot tell otherwise.
    std::vector<engine::Ref<engine::Text>> GoldRewardLabel;
    std::vector<engine::Ref<engine::Text>> rewardLabel;
    std::vector<engine::Ref<engine::Text>> gold;
    std::vector<engine::Ref<engine::Text>> money;
    std::vector<engine::Ref<engine::Text>> NameDisplay;
    engine::Ref<engine::GameObject> Loading;
    // The menus' rewarded-video stand-in that plays an offer's video.
    engine::Ref<IapPanel> rewardedVideo;
    // The money offers' box, then the gold offers'.
    ::DailogItem noGoldPnalForMoney;
    ::DailogItem DailogItem;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onStart() override;

    void BuyGolds(int val);
    void BuyMoney(int val);
    void closePanal(engine::GameObject* go);
    void OnBAckBtnClick();
    void OnMissionClick();
    void OnInventryClick();
    void OnGunSelectionClick();
    void PrivacyPolicyBtn();
    void setPriceAndGold();
    // The gold offers' progress labels from the stored counts, then the money offers'.
    void WatchStatus1();
    void WatchStatus();

private:
    void refuseUnevenTables(engine::FieldVisitor& v);
    int offers() const { return static_cast<int>(numberOfvideo.size()); }
    void wireExits();
    void showPays();
    void offer(int type, int val);
    void videoClosed(int type, bool completed);
    void showProgress(int type, const std::vector<engine::Ref<engine::Text>>& labels);
    void open(const std::string& scene);
    void unsubscribe();
    void playButton() const { buttonSound.playButton(); }

    ButtonSoundLookup buttonSound;
    int subscription_ = 0;
};
