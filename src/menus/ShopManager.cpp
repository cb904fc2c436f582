/*
 * Runs the shop's watch-video offers from parallel tables in which row n is offer n. A press goes
 * through offer(), which records the offer in Data, hands the request to the rewarded-video panel
 * and the ad service, and ends in videoClosed(), which fills the result box from the stored count.
 * Enabling the screen draws the balances and subscribes to Data's value updates, so a change made
 * elsewhere redraws balances and progress; disabling or destroying it drops the subscription.
 * Progress is read from the preferences at each redraw and is not held in the component.
 */
#include "menus/ShopManager.h"

#include <algorithm>
#include <utility>

#include "menus/MenuLinks.h"
#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/AdService.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"

using engine::field;

namespace {

const char* const kMainMenu = "2 - MainMenu";
const char* const kGunSelection = "5 - GunSelection";
const char* const kInventry = "6 - Inventry";

constexpr engine::Limits kOffers = engine::within(1, 64);
constexpr engine::Limits kPay = engine::within(0, 1000000000);

std::string text(int value) { return std::to_string(value); }

// The same value can stand in several places on the screen, so each label of the list gets it and
// empty references are passed over.
void write(const std::vector<engine::Ref<engine::Text>>& labels, const std::string& value) {
    for (const auto& label : labels)
        if (label) label->text = value;
}

// The leading space lets the unit follow a number directly, as in "200 gold". A type other than
// kGoldOfferType reads as money.
const char* unit(int type) { return type == Data::kGoldOfferType ? " gold" : " money"; }

}  // namespace

void ShopManager::reflect(engine::FieldVisitor& v) {
    // A need is at least 1, while the pays below may be 0.
    field(v, "numberOfvideo", numberOfvideo, kOffers, engine::within(1, 1000));
    field(v, "GoldReward", GoldReward, kOffers, kPay);
    field(v, "reward", reward, kOffers, kPay);
    field(v, "watchvideoCount", watchvideoCount);
    field(v, "watchvideoCountMoney", watchvideoCountMoney);
    field(v, "GoldRewardLabel", GoldRewardLabel);
    field(v, "rewardLabel", rewardLabel);
    // Must come after the table and label fields above, because it compares the sizes they have
    // just been given.
    refuseUnevenTables(v);
    field(v, "gold", gold);
    field(v, "money", money);
    field(v, "NameDisplay", NameDisplay);
    field(v, "Loading", Loading);
    field(v, "rewardedVideo", rewardedVideo);
    field(v, "DailogItem", DailogItem);
    field(v, "noGoldPnalForMoney", noGoldPnalForMoney);
    v.operation("BuyGolds", &ShopManager::BuyGolds);
    v.operation("BuyMoney", &ShopManager::BuyMoney);
    v.operation("closePanal", &ShopManager::closePanal);
    v.operation("OnBAckBtnClick", &ShopManager::OnBAckBtnClick);
    v.operation("OnMissionClick", &ShopManager::OnMissionClick);
    v.operation("OnInventryClick", &ShopManager::OnInventryClick);
    v.operation("OnGunSelectionClick", &ShopManager::OnGunSelectionClick);
    v.operation("PrivacyPolicyBtn", &ShopManager::PrivacyPolicyBtn);
    v.operation("setPriceAndGold", &ShopManager::setPriceAndGold);
}

// Offer n reads row n of every table, so a short one would leave an offer without its need or its pay.
void ShopManager::refuseUnevenTables(engine::FieldVisitor& v) {
    const std::size_t rows = numberOfvideo.size();
    const std::pair<const char*, std::size_t> tables[] = {{"GoldReward", GoldReward.size()},
                                                          {"reward", reward.size()}};
    // These must match the row count exactly, since offer() and showPays() index them with the
    // same n and no further check. Three needs with two gold rewards refuse GoldReward.
    for (const auto& [name, size] : tables)
        if (size != rows)
            v.refuse(name, "must hold one row per offer, as numberOfvideo does (" +
                               text(static_cast<int>(rows)) + ")");
    const std::pair<const char*, std::size_t> labels[] = {
        {"watchvideoCount", watchvideoCount.size()},
        {"watchvideoCountMoney", watchvideoCountMoney.size()},
        {"GoldRewardLabel", GoldRewardLabel.size()},
        {"rewardLabel", rewardLabel.size()}};
    // Fewer labels than offers are accepted, as the drawing loops test each list's length; a
    // surplus label would have no row to show.
    for (const auto& [name, size] : labels)
        if (size > rows)
            v.refuse(name, "holds more labels than there are offers (" + text(static_cast<int>(rows)) + ")");
}

void ShopManager::onEnable() {
    buttonSound.lookUp(engine());
    setPriceAndGold();
    // A nonzero id means the subscription is still held, so enabling again does not register a
    // second callback.
    if (subscription_ != 0) return;
    engine::Ref<ShopManager> self(this);
    // The callback holds a Ref and resolves it at each call, so an update that finds the shop gone
    // does nothing.
    subscription_ = Data::SubscribeOnUpdateValue([self] {
        if (ShopManager* shop = self.get()) {
            shop->setPriceAndGold();
            shop->WatchStatus1();
            shop->WatchStatus();
        }
    });
}

void ShopManager::onDisable() { unsubscribe(); }
void ShopManager::onDestroy() { unsubscribe(); }

// Reached from both disable and destroy. Zeroing the id turns the second call into a no-op and
// lets the next onEnable() subscribe again.
void ShopManager::unsubscribe() {
    if (subscription_ == 0) return;
    Data::UnsubscribeOnUpdateValue(subscription_);
    subscription_ = 0;
}

// The counts shown are the stored ones, whatever the scene wrote.
void ShopManager::onStart() {
    // Wiring adds listeners to the exit buttons, so it must not be repeated: done in onEnable(),
    // it would add one more at every enable.
    wireExits();
    showPays();
    WatchStatus1();
    WatchStatus();
}

// Both boxes close by their own button.
void ShopManager::wireExits() {
    engine::Ref<ShopManager> self(this);
    // The leading :: names the struct, because inside this class the member DailogItem hides the
    // type of the same name.
    for (::DailogItem* dialog : {&DailogItem, &noGoldPnalForMoney}) {
        // Each listener captures its own box, so the two exits share one lambda body yet close
        // different dialogs.
        engine::Ref<engine::GameObject> box = dialog->DailogBox;
        if (engine::Button* exit = dialog->ExitDailog.get())
            exit->onClick.addListener([self, box] {
                if (ShopManager* shop = self.get()) shop->closePanal(box.get());
            });
    }
}

// Label lists may be short or hold empty entries, so each is tested per row. A gold reward of 50
// is shown as "+50".
void ShopManager::showPays() {
    for (std::size_t n = 0; n < numberOfvideo.size(); ++n) {
        if (n < GoldRewardLabel.size() && GoldRewardLabel[n])
            GoldRewardLabel[n]->text = "+" + text(GoldReward[n]);
        if (n < rewardLabel.size() && rewardLabel[n]) rewardLabel[n]->text = "+" + text(reward[n]);
    }
}

void ShopManager::BuyGolds(int val) { offer(Data::kGoldOfferType, val); }
void ShopManager::BuyMoney(int val) { offer(Data::kMoneyOfferType, val); }

// The game sends nothing over a network and the house video is on the machine, so an offer always has its
// video. The offer is recorded as the video starts, where it outlives this screen.
void ShopManager::offer(int type, int val) {
    engine::AdService& ads = engine().service<engine::AdService>();
    // With three offers, 0 to 2 pass, while -1 or 3 is logged and dropped before a table is read.
    if (val < 0 || val >= offers()) {
        engine().log().write("No watch-video offer " + text(val) + "; nothing asked");
        return;
    }
    // A video already playing keeps the offer it was asked for.
    if (ads.open(engine::AdKind::Rewarded)) return;
    // Checked before anything is recorded, so a missing panel leaves the previous offer record
    // untouched.
    IapPanel* video = rewardedVideo.get();
    if (!video) return;
    const auto row = static_cast<std::size_t>(val);
    // The type picks both the record to write and the table that supplies the pay, so a gold offer
    // and a money offer keep separate records. videoClosed() reads index, need and pay back from
    // that record.
    const bool isGold = type == Data::kGoldOfferType;
    (isGold ? Data::GoldOffer : Data::MoneyOffer) = {val, numberOfvideo[row],
                                                     isGold ? GoldReward[row] : reward[row]};
    Data::AdType = type;
    playButton();
    engine::Ref<ShopManager> self(this);
    IapPanel::Answer told = video->request(type);
    // The panel's answer is called first and outside the check on self: the outcome is reported
    // even if this screen is gone, and only the result box is skipped.
    ads.showRewarded([self, told, type](bool completed, const std::string& advertiser) {
        told(completed, advertiser);
        if (ShopManager* shop = self.get()) shop->videoClosed(type, completed);
    });
}

// After the dispatch has counted it, so a count back at 0 is an offer just paid.
void ShopManager::videoClosed(int type, bool completed) {
    const bool isGold = type == Data::kGoldOfferType;
    ::DailogItem& dialog = isGold ? DailogItem : noGoldPnalForMoney;
    const Data::VideoOffer& asked = isGold ? Data::GoldOffer : Data::MoneyOffer;
    // The key is built from the type and the recorded index, so this is the same counter that
    // showProgress() draws for that offer.
    const int watched = engine().prefs().getInt(Data::videoCountKey(type, asked.index));
    std::string head = "Video counted";
    // With a need of 3, a count of 1 and a pay of 200 gold, this reads "1 / 3 videos watched: 2
    // more for 200 gold."
    std::string line = text(watched) + " / " + text(asked.need) +
                       " videos watched: " + text(asked.need - watched) + " more for " + text(asked.pays) +
                       unit(type) + ".";
    // Tested before the count, since a video closed early can also leave the count at 0 and would
    // then be announced as a reward.
    if (!completed) {
        head = "No reward";
        line = "The video was closed before its end, so it did not count.";
    } else if (watched == 0) {
        head = "Reward received";
        line = "You received " + text(asked.pays) + unit(type) + ".";
    }
    if (dialog.HeadLine) dialog.HeadLine->text = head;
    if (dialog.Description) dialog.Description->text = line;
    menus::showPanel(*this, dialog.DailogBox.get());
}

void ShopManager::closePanal(engine::GameObject* go) {
    if (go) go->setActive(false);
}

void ShopManager::WatchStatus1() { showProgress(Data::kGoldOfferType, watchvideoCount); }
void ShopManager::WatchStatus() { showProgress(Data::kMoneyOfferType, watchvideoCountMoney); }

// A damaged negative count shows, and counts, as none.
void ShopManager::showProgress(int type, const std::vector<engine::Ref<engine::Text>>& labels) {
    // The shorter list bounds the loop, so neither an extra label nor an offer without one is
    // indexed.
    const std::size_t shown = std::min(labels.size(), numberOfvideo.size());
    for (std::size_t n = 0; n < shown; ++n) {
        if (!labels[n]) continue;
        const int watched =
            std::max(engine().prefs().getInt(Data::videoCountKey(type, static_cast<int>(n))), 0);
        labels[n]->text = text(watched) + " / " + text(numberOfvideo[n]);
    }
}

void ShopManager::OnBAckBtnClick() { open(kMainMenu); }
void ShopManager::OnMissionClick() { open(kMainMenu); }
void ShopManager::OnInventryClick() { open(kInventry); }
void ShopManager::OnGunSelectionClick() { open(kGunSelection); }

// The four navigation buttons share this path, so each plays the click and loads behind the same
// Loading object.
void ShopManager::open(const std::string& scene) {
    playButton();
    menus::loadBehind(*this, Loading.get(), scene);
}

void ShopManager::PrivacyPolicyBtn() {
    playButton();
    menus::openLink(engine(), menus::Link::PrivacyPolicy);
}

// Reads the profile afresh at each call and keeps nothing, so repeated calls from onEnable(), the
// update callback or the registered operation do no harm.
void ShopManager::setPriceAndGold() {
    write(gold, text(PlayerPrefManager::GetGold()));
    write(money, text(PlayerPrefManager::GetMoney()));
    write(NameDisplay, PlayerPrefManager::GetName());
}
