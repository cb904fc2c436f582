#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

// The hub's question before quitting, with one of the house adverts picked at random each time it opens.
class ExitDialog : public engine::Component {
    SNIPER_COMPONENT(ExitDialog)

public:
    struct Ads {
        engine::SpriteName _image;
        std::string _url;
        std::string BundleId;

        void reflect(engine::FieldVisitor& v);
    };

    engine::Ref<engine::Image> _adsImage;
    std::vector<Ads> adsArray;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;

    void OnAdsButtonClick();
    // The advert shown, or -1 when there is none to show.
    int picked() const { return random; }

private:
    int random = -1;
};
