#pragma once
// The game's access to the settings store. Every registry value is written beside an
// enciphered twin under its key + "mh"; a read with the check flag returns the value only when
// the twin deciphers to it, so a value edited by hand, or carried over from another device,
// reads as absent and the caller falls back to its default.
//
// The store is the one set with SetStore, else the current world's settings store. With no
// store at all reads give "" and writes are dropped (logged once).
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class KeyValueStore;
}

class SaveLoadData {
public:
    // Built-in cipher key until the restore binds the key to the device. It is a tamper check
    // that makes hand edits fail, not a secret: anyone holding the program can read it.
    static constexpr std::string_view kDefaultCipherKey = "ld4sh7";
    // The cipher alphabet: digits, lower- and upper-case Latin letters and ";-.,/".
    static constexpr std::string_view banKyTu =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
    static constexpr int kAlphabetSize = 67;
    static constexpr std::string_view kTwinSuffix = "mh";
    // How many characters of the device identifier become the cipher key.
    static constexpr size_t kDeviceKeyLength = 5;

    // nullptr returns to the current world's store.
    static void SetStore(engine::KeyValueStore* store);
    static engine::KeyValueStore* Store();

    // Writes the value (and, with the check flag, its twin), then saves the store.
    static void SaveData(std::string_view key, std::string_view value, bool check);
    // The value, "" when absent; with the check flag also "" unless both entries are present,
    // non-empty and the twin deciphers to the value.
    static std::string LoadData(std::string_view key, bool check);
    // Deletes the key and its twin, then saves the store.
    static void DeleteVar(std::string_view key);

    static std::string MaHoaVigenere(std::string_view plain, std::string_view key);
    static std::string GiaiMaVigenere(std::string_view cipher, std::string_view key);
    // The key stretched over the text, as alphabet indices; key symbols outside the alphabet
    // add no entry.
    static std::vector<int> ViTriPhanTuKhoa(std::string_view text, std::string_view key);
    // Position of a symbol in the alphabet, -1 outside it.
    static int IndexOf(char c);

    static const std::string& khoaBiMat() { return cipherKey_; }
    // Takes the first characters of a device identifier as the key. An identifier too short
    // or with symbols outside the alphabet is refused (logged) and the key stays as it was.
    static bool SetCipherKeyFromDevice(std::string_view deviceId);
    static void ResetCipherKey();

private:
    inline static std::string cipherKey_{kDefaultCipherKey};
    inline static engine::KeyValueStore* store_ = nullptr;
};
