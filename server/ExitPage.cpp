/*
 * Builds the complete HTML page asking the player whether to leave, with up to three linked game
 * pictures taken from the configuration and three fixed answers. Game entries are collected first,
 * each one checked and escaped, and then placed between the literal parts of the page. Missing or
 * unusable configuration only shortens the list of games; the answers are there regardless.
 */
#include "server/ExitPage.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "server/FormRules.h"

namespace server {

namespace {

constexpr const char* kTag = "ExitPage";

std::string StringField(const nlohmann::json& object, const char* key) {
    // A missing key and a value that is not a string both give an empty string, so a mistyped
    // setting does not throw.
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input means the ampersands written by a replacement are not escaped again.
    // Both quote characters are covered, so the result fits inside a quoted attribute.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string ExitPageHtml(const nlohmann::json* baseData, bool portrait) {
    std::string games;
    // A null document is accepted and gives a page without games.
    if (baseData && baseData->is_object()) {
        const auto exitGame = baseData->find("ExitGame");
        if (exitGame != baseData->end() && exitGame->is_object()) {
            static constexpr const char* kLinks[] = {"gameLink", "gameLink2", "gameLink3"};
            static constexpr const char* kPackages[] = {"gamePackage", "gamePackage2", "gamePackage3"};
            for (int i = 0; i < 3; ++i) {
                const std::string picture = StringField(*exitGame, kLinks[i]);
                const std::string package = StringField(*exitGame, kPackages[i]);
                // Both fields empty means an unused slot, skipped without a log line; a
                // half-filled slot goes on to the check below.
                if (picture.empty() && package.empty()) continue;
                if (!FormRules::IsWebAddress(picture) || !FormRules::IsIdentifier(package)) {
                    LOGW(kTag) << "ExitGame." << kLinks[i] << "/" << kPackages[i]
                               << " is not an http(s) picture with a store identifier; left out of the page";
                    continue;
                }
                // The number in the alt text is the slot's, so if the first slot is left out the
                // second is still "Game 2".
                games += "  <a class=\"game\" href=\"webviewcallback:" + HtmlEscape(package) + "\"><img src=\"" +
                         HtmlEscape(picture) + "\" alt=\"Game " + std::to_string(i + 1) + "\"></a>\n";
            }
        }
    }
    std::string page =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Leaving Lane Dash?</title>\n<style>\n"
        "body { margin: 0; font-family: sans-serif; background: #1d2a4a; color: #fff; text-align: center; }\n"
        ".games { display: flex; flex-direction: ";
    // Completes the flex-direction rule left open by the literal above; the next literal begins
    // with its semicolon.
    page += portrait ? "column" : "row";
    page +=
        "; align-items: center; justify-content: center; gap: 12px; margin: 16px; }\n"
        ".game img { width: 40vmin; height: 40vmin; border-radius: 12px; }\n"
        ".answers a { display: inline-block; margin: 8px; padding: 12px 20px; border-radius: 8px;"
        " background: #f4b400; color: #1d2a4a; text-decoration: none; font-weight: bold; }\n"
        "</style>\n</head>\n<body>\n<h1>Do you want to exit?</h1>\n<p>More games to play:</p>\n"
        "<div class=\"games\">\n";
    // Added without escaping because it is markup already, its configured values having been
    // escaped in the loop.
    page += games;
    // These links share the game links' scheme and differ only in the text after the colon.
    page +=
        "</div>\n<div class=\"answers\">\n"
        "  <a href=\"webviewcallback:rateit\">Rate us</a>\n"
        "  <a href=\"webviewcallback:no\">Keep playing</a>\n"
        "  <a href=\"webviewcallback:close\">Exit</a>\n"
        "</div>\n</body>\n</html>\n";
    return page;
}

} // namespace server
