/*
 * Runs the program body and maps each exception that escapes it to a message and an exit code. A
 * body that returns normally has its own code passed through unchanged.
 */
#include "app/FailureReport.h"

#include <algorithm>
#include <new>
#include <ostream>
#include <string>

#include "app/InputScript.h"
#include "app/Options.h"
#include "app/ProfileOpening.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoader.h"

namespace {

constexpr int kUsage = 2;
constexpr int kFailed = 1;

// A message nobody wrote for the player (file system, JSON, the library) may hold line breaks.
void printLine(std::ostream& err, const std::string& prefix, std::string message) {
    // Works on its own copy and swaps characters one for one, so "a\r\nb" comes out with two
    // spaces between a and b.
    std::replace_if(
        message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    err << prefix << message << '\n';
}

}  // namespace

int runReportingFailures(const std::function<int()>& body, std::ostream& err) {
    // The first matching handler wins, so the specific types must stay above std::exception, which
    // would otherwise take those derived from it and change their prefix or exit code.
    try {
        return body();
    } catch (const OptionError& error) {
        err << "sniper: " << error.what() << '\n';
        return kUsage;
    } catch (const engine::InputScriptError& error) {
        err << error.what() << '\n';
        return kUsage;
    } catch (const engine::DisplayError& error) {
        err << error.what() << '\n';
        return kFailed;
    } catch (const engine::LoadError& error) {
        err << error.what() << '\n';
        return kFailed;
    } catch (const engine::PrefStoreError& error) {
        reportProfileFailure(error, err);
        return kFailed;
    } catch (const std::bad_alloc&) {
        // Streams a literal and builds no string, as memory has just run out.
        err << "sniper: out of memory\n";
        return kFailed;
    } catch (const std::exception& error) {
        printLine(err, "sniper: ", error.what());
        return kFailed;
    } catch (...) {
        err << "sniper: stopped by an unknown failure\n";
        return kFailed;
    }
}
