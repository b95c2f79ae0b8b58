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
