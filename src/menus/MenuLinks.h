#pragma once

#include <string>

namespace engine {
class Engine;
}

// The addresses the menu screens open in the system browser.
namespace menus {

enum class Link { StartPrivacyPolicy, PrivacyPolicy, StoreListing };

// The address as the links file gives it; a refusal is logged by the device service.
void openLink(engine::Engine& engine, Link link);
void openAddress(engine::Engine& engine, const std::string& address);

}  // namespace menus
