#pragma once
// The remote configuration document shared by all of the maker's games: the menu advert, the
// exit web page, the more-games link and slider. Only the fields the game reads are kept.
#include <string>
#include <vector>

class CommonData {
public:
    struct CorvelData {
        std::string Landscape_Link, Portrait_Link, PackageName;
    };
    struct MenuAdData {
        std::vector<std::string> excludeMenuAds;
        CorvelData CorvelAd;
    };
    struct ExitPageData {
        std::string Landscape_Link, Portrait_Link;
    };
    struct MiniMoreGamesData {
        bool isEnabled = false;
        std::string folderLocation;
        std::vector<std::string> miniGamesPkg;
        int version = 0;
    };

    MenuAdData MenuAd;
    ExitPageData ExitPage;
    std::string MoreGames;
    MiniMoreGamesData MiniMoreGames;
};
