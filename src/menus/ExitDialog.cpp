/*
 * Draws an advert index each time the dialog is enabled and shows that entry's picture; a click
 * then opens the address of the same entry. The index in random is the only link between the two
 * steps, and -1 means there is nothing to show or open.
 */
#include "menus/ExitDialog.h"

#include "menus/MenuLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/Limits.h"

void ExitDialog::Ads::reflect(engine::FieldVisitor& v) {
    field(v, "_image", _image);
    field(v, "_url", _url);
    field(v, "BundleId", BundleId);
}

void ExitDialog::reflect(engine::FieldVisitor& v) {
    field(v, "_adsImage", _adsImage);
    field(v, "adsArray", adsArray, engine::atLeast(1));
    v.operation("OnAdsButtonClick", &ExitDialog::OnAdsButtonClick);
}

// A dialog given no adverts in code hides the picture rather than show an empty frame.
void ExitDialog::onEnable() {
    const int count = static_cast<int>(adsArray.size());
    random = count > 0 ? engine().random().range(0, count) : -1;
    engine::Image* picture = _adsImage.get();
    if (!picture) return;
    picture->gameObject().setActive(random >= 0);
    if (random >= 0) picture->sprite = adsArray[static_cast<std::size_t>(random)]._image;
}

void ExitDialog::OnAdsButtonClick() {
    // The index is tested against the list again because adsArray is public and may have shrunk
    // since the draw.
    if (random >= 0 && random < static_cast<int>(adsArray.size()))
        menus::openAddress(engine(), adsArray[static_cast<std::size_t>(random)]._url);
}
