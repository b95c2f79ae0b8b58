#pragma once
// The pages and popups of the main scene, in one table. Each entry names the registry field
// that holds the page and the page's own builder (every page lays itself out in its static
// Build). The scene builds the entries in table order under the run's canvas, so a later page
// draws over an earlier one, publishes each into its field, and the field is emptied again when
// the scene goes. Adding a page is one line in the table.
#include <span>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class PageBase;
class World;
}

struct MainGamePage {
    engine::GameObject** slot;  // the registry field naming the page (&Modules::containHighScore)
    engine::GameObject* (*build)(engine::World& w, engine::GameObject* parent);
    // Hidden by the return to the menu: the pages that follow a run or open over it. The
    // greetings of a start close themselves.
    bool closedByMenu;
};

std::span<const MainGamePage> MainGamePages();
// Builds every page of the table under `parent`, hidden, and publishes each into its field.
void BuildMainGamePages(engine::World& w, engine::GameObject* parent);

// The open pages of the table, by their objects' names, in table order.
std::vector<std::string> OpenMainGamePages();
// The open page drawn over every other (the table's later entries draw over its earlier ones),
// or nullptr when none is open.
engine::PageBase* TopMainGamePage();
// Leads on from the top open page as a tap on its first button does (the high-score page's tap
// to continue). False when no page is open.
bool ContinueTopMainGamePage();
