/*
 * Stores text values with an optional enciphered twin and refuses a checked value whose twin does
 * not match. SaveData enciphers the value with the current key and writes both entries; LoadData
 * deciphers the twin with the current key and compares. The key and the store pointer are shared
 * by all calls, so a twin can be read back only under the key it was written with. The device key
 * therefore has to be set before the first checked read or write.
 */
#include "state/SaveLoadData.h"

#include <atomic>

#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

// Shifts wrap at kAlphabetSize and then index banKyTu, so a size that differs from the table would
// read past its end or leave symbols unused.
static_assert(SaveLoadData::banKyTu.size() == SaveLoadData::kAlphabetSize);

namespace {

std::atomic<bool> gWarnedNoStore{false};

engine::KeyValueStore* StoreOrWarn() {
    engine::KeyValueStore* s = SaveLoadData::Store();
    // exchange sets the flag and returns its old value in one step, so the message appears once
    // even if two threads get here together.
    if (!s && !gWarnedNoStore.exchange(true)) LOGE("Save") << "no settings store: progress is neither read nor saved";
    return s;
}

std::string TwinKey(std::string_view key) {
    std::string k(key);
    k += SaveLoadData::kTwinSuffix;
    return k;
}

} // namespace

// The pointer is kept but never deleted here, so the caller's store must stay alive until another
// one is set.
void SaveLoadData::SetStore(engine::KeyValueStore* store) { store_ = store; }

engine::KeyValueStore* SaveLoadData::Store() {
    if (store_) return store_;
    engine::World* w = engine::World::Current();
    return w ? w->services().store : nullptr;
}

int SaveLoadData::IndexOf(char c) {
    size_t at = banKyTu.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view text, std::string_view key) {
    std::vector<int> out;
    const size_t n = text.size(), k = key.size();
    // Without this return an empty key would make the modulo below divide by zero.
    if (k == 0) return out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        int idx = IndexOf(key[i % k]);
        if (idx >= 0) out.push_back(idx);
    }
    return out;
}

// Adds the key symbol's index to each text symbol's index, wrapping at 67. With the built-in key
// "ld4sh7", "10" becomes "md": 1 + 21 = 22 is m, and 0 + 13 = 13 is d.
std::string SaveLoadData::MaHoaVigenere(std::string_view plain, std::string_view key) {
    std::vector<int> shifts = ViTriPhanTuKhoa(plain, key);
    std::string out;
    out.reserve(plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        int p = IndexOf(plain[i]);
        if (p < 0) continue;
        // The shift list is shorter than the text when the key is empty or has symbols outside the
        // alphabet; the remaining positions are then left unshifted.
        int s = i < shifts.size() ? shifts[i] : 0;
        out += banKyTu[(p + s) % kAlphabetSize];
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view cipher, std::string_view key) {
    std::vector<int> shifts = ViTriPhanTuKhoa(cipher, key);
    std::string out;
    out.reserve(cipher.size());
    for (size_t i = 0; i < cipher.size(); ++i) {
        int c = IndexOf(cipher[i]);
        if (c < 0) continue;
        int s = i < shifts.size() ? shifts[i] : 0;
        int p = c - s;
        // Both indices lie between 0 and 66, so a single addition is enough: 5 - 21 = -16 becomes
        // 51, which is P.
        if (p < 0) p += kAlphabetSize;
        out += banKyTu[p];
    }
    return out;
}

void SaveLoadData::SaveData(std::string_view key, std::string_view value, bool check) {
    engine::KeyValueStore* s = StoreOrWarn();
    if (!s) return;
    s->SetString(key, value);
    if (check) s->SetString(TwinKey(key), MaHoaVigenere(value, cipherKey_));
    s->Save();
}

std::string SaveLoadData::LoadData(std::string_view key, bool check) {
    engine::KeyValueStore* s = StoreOrWarn();
    if (!s) return {};
    std::string value = s->GetString(key, "");
    if (!check) return value;
    if (value.empty()) return {};
    std::string twin = s->GetString(TwinKey(key), "");
    // The twin is deciphered and compared with the plain value, so a change to either entry alone,
    // or to the key, makes the read come back empty.
    if (twin.empty() || GiaiMaVigenere(twin, cipherKey_) != value) return {};
    return value;
}

void SaveLoadData::DeleteVar(std::string_view key) {
    engine::KeyValueStore* s = StoreOrWarn();
    if (!s) return;
    s->DeleteKey(key);
    s->DeleteKey(TwinKey(key));
    s->Save();
}

bool SaveLoadData::SetCipherKeyFromDevice(std::string_view deviceId) {
    if (deviceId.size() < kDeviceKeyLength) {
        LOGW("Save") << "device identifier too short for the cipher key; keeping the current key";
        return false;
    }
    std::string_view key = deviceId.substr(0, kDeviceKeyLength);
    for (char c : key)
        if (IndexOf(c) < 0) {
            LOGW("Save") << "device identifier has symbols outside the cipher alphabet; keeping the current key";
            return false;
        }
    // Assigned after every symbol has passed, and copied, since the view points into the caller's
    // text. Twins written under an earlier key no longer match from here on.
    cipherKey_ = std::string(key);
    return true;
}

void SaveLoadData::ResetCipherKey() { cipherKey_ = std::string(kDefaultCipherKey); }
