#pragma once
// The pages and popups of the main scene, in one table. Each entry names the registry field
// that holds the page and the page's own builder (every page lays itself out in its static
// Build). The scene builds the entries in table order under the run's canvas, so a later page
// draws over an earlier one, publishes each into its field, and the field is emptied again when
// the scene goes. Adding a page is one line in the table.
#include <span>

namespace engine {
class GameObject;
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
