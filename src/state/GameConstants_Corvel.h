#pragma once
// Names the game and its services share: settings-store keys outside the registry, the
// snapshot file and the server-time address.
#include <string>

class GameConstants_Corvel {
public:
    static constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
    static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
    static constexpr const char* PreviousAdPkg = "previous_pkg";
    static constexpr const char* NOTIFICATION_IDS = "NotificationIds";
    static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
    static constexpr const char* RATED = "RATED";
    static constexpr const char* CorvelAd = "corvel_ad";
    static constexpr const char* kGameDataFileName = "GameData.dat";

    // The time service of the game's server, from the app's settings. Empty: no server
    // clock, the device clock is used.
    inline static std::string DATE_TIME_URL;

    // The snapshot file in the persistent data folder: the folder set with SetDataFolder, else
    // the current world's data folder. "" when neither is known.
    static std::string LocalGameDataPath();
    static void SetDataFolder(std::string dir);
    static std::string DataFolder();

private:
    inline static std::string dataFolder_;
};
