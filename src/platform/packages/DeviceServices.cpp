/*
 * Gives menus a local clock and a guarded way to open web addresses, both through replaceable
 * functions. An address passes a fixed series of checks before the opener sees it, and a refusal
 * is logged with its reason. The clock defaults to the system's time shifted by the zone offset.
 */
#include "platform/packages/DeviceServices.h"

#include <cctype>
#include <chrono>
#include <ctime>

#include "platform/core/Engine.h"

namespace engine {

namespace {

constexpr std::size_t kMaxUrlBytes = 2048;
// Ticks from the start of year 1 to the start of 1970.
constexpr std::uint64_t kTicksTo1970 = 621355968000000000ull;

bool startsWithScheme(const std::string& url, const std::string& scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

DeviceServices::DeviceServices(Engine& engine) : engine_(engine), clock_(&DeviceServices::systemLocalTicks) {}

std::uint64_t DeviceServices::systemLocalTicks() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto units =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(now);
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is in seconds and a tick is 100 ns, so a zone two hours ahead adds 7200 *
    // 10000000 ticks.
    const std::int64_t ticks = units.count() + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000ll;
    // A time before 1970 is held at its start, as a negative count would wrap when made unsigned.
    return kTicksTo1970 + static_cast<std::uint64_t>(ticks < 0 ? 0 : ticks);
}

std::string DeviceServices::urlProblem(const std::string& url) {
    // Must come first, because front() on an empty string is undefined.
    if (url.empty()) return "is empty";
    if (url.front() == '-') return "starts with '-', which a program could read as an option";
    if (url.size() > kMaxUrlBytes) return "is longer than " + std::to_string(kMaxUrlBytes) + " bytes";
    for (const unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return "holds a space or a control character";
    const bool http = startsWithScheme(url, "http://"), https = startsWithScheme(url, "https://");
    if (!http && !https) return "is not an http or https address";
    // An address as long as its scheme, 8 characters for https or 7 for http, has nothing after
    // the slashes.
    if (url.size() == (https ? 8u : 7u)) return "names no host";
    return {};
}

bool DeviceServices::openUrl(const std::string& url) {
    if (const std::string problem = urlProblem(url); !problem.empty()) {
        engine_.log().write("Open URL refused: the address " + problem);
        return false;
    }
    engine_.log().write("Open URL: " + url);
    // With no opener set, an accepted address counts as opened.
    if (!opener_ || opener_(url)) return true;
    engine_.log().write("Open URL: the system browser could not be started");
    return false;
}

void DeviceServices::quit() { engine_.quit(); }

}  // namespace engine
