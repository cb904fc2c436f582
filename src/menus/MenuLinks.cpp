/*
 * Turns a Link into an address from the device service's links and has that service open it;
 * openAddress skips the lookup.
 */
#include "menus/MenuLinks.h"

#include "platform/core/Engine.h"
#include "platform/packages/DeviceServices.h"

namespace menus {

namespace {

// The result refers into links, so it must not outlive them. StoreListing leaves the switch and
// gets the final return.
const std::string& address(const engine::GameLinks& links, Link link) {
    switch (link) {
        case Link::StartPrivacyPolicy:
            return links.privacyPolicyStart;
        case Link::PrivacyPolicy:
            return links.privacyPolicy;
        case Link::StoreListing:
            break;
    }
    return links.storeListing;
}

}  // namespace

void openLink(engine::Engine& engine, Link link) {
    auto& device = engine.service<engine::DeviceServices>();
    device.openUrl(address(device.links(), link));
}

void openAddress(engine::Engine& engine, const std::string& address) {
    engine.service<engine::DeviceServices>().openUrl(address);
}

}  // namespace menus
