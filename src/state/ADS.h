#pragma once
// Advert networks (0 to 6) and the states of an advert slot (7 to 9). The remote configuration
// carries these as integers, so the values are fixed.
enum class ADS : int {
    CORVEL = 0,  // the maker's own promoted-game advert
    LUMO = 1,
    ADMOB = 2,
    VUNGLE = 3,
    IRONSOURCE = 4,
    FACEBOOK = 5,
    APPLOVIN = 6,
    NONE = 7,
    LOADING = 8,
    NEWREQUEST = 9
};

// The value's name as written above ("ADMOB"), "?" for a value outside the list.
inline const char* AdsName(ADS value) {
    static const char* names[] = {"CORVEL", "LUMO", "ADMOB", "VUNGLE", "IRONSOURCE", "FACEBOOK", "APPLOVIN", "NONE", "LOADING", "NEWREQUEST"};
    int i = static_cast<int>(value);
    return i >= 0 && i < 10 ? names[i] : "?";
}
