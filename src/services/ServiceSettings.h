#pragma once
// The per-build settings of the services: the product's name, store identifier and version,
// the addresses of the game's own servers and of the connectivity probe, the scene that
// follows the menu-advert scene, the comeback notification texts, and the identifiers each
// SDK is issued (advert units, analytics keys). They ship in content/settings.json; a
// missing or broken file, or a value of the wrong type, is logged and the built-in value
// below is used. The SDK identifiers are never written to the log.
#include <map>
#include <string>
#include <vector>

class ServiceSettings {
public:
    std::string productName = "Lane Dash";
    std::string applicationIdentifier = "com.lanedash.game";
    std::string applicationVersion = "0.1.0";
    bool isPotraitGame = true;
    // The scene the menu-advert scene hands over to.
    std::string nextScene = "LoadingScene";

    // The game's own server (its base address). Empty: the game plays offline on the packaged
    // documents. When set, here or with `--server URL`, every service address below is this
    // base followed by its path in `serverPaths`.
    std::string server;
    struct ServerPaths {
        std::string probe = "/time.php";
        std::string time = "/time.php";
        std::string commonData = "/gamedownload/config/CommonData.json";
        std::string baseData = "/gamedownload/config/BaseData.json";
        std::string word = "/gamedownload/marlow/GetChallenge.php";
        std::string itemMission = "/gamedownload/marlow/GetMissions.php";
        std::string scorePost = "/gamedownload/marlow/PostScore.php";
        std::string scoreList = "/gamedownload/marlow/GetCountry.php";
    } serverPaths;

    // Empty addresses turn their feature off (the device clock, no install count ...).
    std::string connectivityProbeUrl;
    std::string serverTimeUrl;
    std::string trackServer;
    std::string commonDataUrl;
    std::string baseDataUrl;
    std::string wordUrl, itemMissionUrl, scorePostUrl, scoreListUrl;
    // Names of the packaged copies of the two documents in the content folder (".txt" follows).
    std::string commonDataFile = "CommonData";
    std::string baseDataFile = "BaseData";
    // Store identifiers the desktop reports as installed (a phone asks its package manager).
    std::vector<std::string> installedApps;
    // Host of the store's public web pages, for the share link.
    std::string storeWebHost = "https://play.google.com";
    std::string privacyPolicyUrl;

    std::vector<std::string> notificationTexts{"Your run is waiting! Come back and dash.",
                                               "Coins are piling up on the track. Grab them!",
                                               "Can you beat your best score today?"};

    // Points every service address at `base` (an http or https address; trailing '/' dropped).
    // False, changing nothing (logged), for anything else.
    bool PointAtServer(const std::string& base);
    // The server given on the command line; it wins over the file's. Empty: the file decides.
    static void SetServerOverride(std::string base);
    static const std::string& ServerOverride();

    // SDK identifiers by SDK and name: sdk["admob"]["appID"].
    std::map<std::string, std::map<std::string, std::string>> sdk;

    // The settings every service reads (loaded on first use from the current world's content
    // folder, else built-in values).
    static ServiceSettings& Shared();
    // Replaces the shared settings with those of `contentDir`/settings.json.
    static ServiceSettings& LoadShared(const std::string& contentDir);
    static void ResetShared();

    // Reads a settings file; whatever it lacks or gets wrong keeps the built-in value (logged,
    // naming the file and the entry).
    static ServiceSettings Load(const std::string& path);
    static ServiceSettings FromText(const std::string& text, const std::string& sourceName);

    // An SDK identifier, "" when not set.
    std::string Sdk(const std::string& sdkName, const std::string& key) const;
    // The store page of this game: "market://details?id=" + the identifier.
    std::string StoreLink() const { return StoreLink(applicationIdentifier); }
    static std::string StoreLink(const std::string& identifier) { return "market://details?id=" + identifier; }
    // The store's public web page of this game, for sharing.
    std::string StoreWebLink() const;
};
