#pragma once
// The exit web page the game shows when the player backs out of the menu: the three promoted
// games of the configuration (`ExitGame`) and three answers. Every link of the page is
// "webviewcallback:" followed by the answer the game's web view hands back: "close" (leave
// the game), "no" (stay), "rateit" (open the game's store page) or a store identifier (open
// that game's page). Pictures are <img> inside the game links.
//
// A game whose picture address is not http/https or whose store identifier is not
// [A-Za-z0-9._]+ is left out of the page and logged, so nothing odd from the configuration
// reaches a link; every text is HTML-escaped.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace server {

// The page for `baseData` (the BaseData document; null gives the page without games), laid
// out in a column for portrait screens or a row for landscape ones.
std::string ExitPageHtml(const nlohmann::json* baseData, bool portrait);

// `text` with & < > " ' escaped.
std::string HtmlEscape(const std::string& text);

} // namespace server
