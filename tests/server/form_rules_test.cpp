/*
 * Checks the rules for text that reaches the server in forms, and the parsing and counting of
 * civil dates. Each rule has a table of inputs with the verdict expected, chosen in pairs on
 * either side of a limit, and no server has to run for it.
 */
#include <gtest/gtest.h>

#include "server/FormRules.h"
#include "server/ServerClock.h"

using namespace server;

TEST(FormRules, DisplayNamesCountCharactersNotBytes) {
    std::string cjk32, cjk33;
    // Each character takes three bytes in UTF-8, so 32 of them make 96 bytes and must still pass.
    // A limit counted in bytes would refuse them.
    for (int i = 0; i < 32; ++i) cjk32 += "\xE5\x90\x8D";  // 名
    cjk33 = cjk32 + "\xE5\x90\x8D";
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"Ana", true}, {cjk32, true}, {cjk33, false}, {std::string(32, 'a'), true}, {std::string(33, 'a'), false},
        {"\xF0\x9F\x8F\x83", true},      // a four-byte character
        {"\xF0\x9F\x8F", false},         // cut short
        {"\xF4\x90\x80\x80", false},     // past U+10FFFF
        {"\xC2\x85", false},             // a C1 control (next line)
        {"\xE2\x80\xA8", false},         // line separator
        {"a\x7F", false},
        {"tab\there", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FormRules::IsDisplayName(c.name), c.ok) << c.name;
}

TEST(FormRules, WebAddressesAreHttpOrHttpsWithAHostAndNoMarkup) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"https://a.example/p.png", true}, {"http://127.0.0.1:8080/x?y=1&z=%20", true},
        {"https://", false}, {"https:///path", false}, {"ftp://a.example/", false}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"HTTPS://a.example/", false}, {"https://a.example/ b", false},
        {"https://a.example/\"x", false}, {"https://a.example/<x>", false}, {"https://a.example/x;y", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FormRules::IsWebAddress(c.address), c.ok) << c.address;
    // This one word is accepted without being a web address, and its case matters.
    EXPECT_TRUE(FormRules::IsAvatar("Null"));
    EXPECT_FALSE(FormRules::IsAvatar("null"));
}

TEST(ServerClockText, NowOptionParsesOnlyRealDates) {
    struct Case {
        const char* text;
        bool ok;
    };
    // 2028 is a leap year and 2027 is not, April ends on the 30th, hours stop at 23, and each
    // field needs its full width.
    const Case cases[] = {
        {"2026-01-05T07:03:09", true}, {"2028-02-29T00:00:00", true}, {"2027-02-29T00:00:00", false},
        {"2026-04-31T00:00:00", false}, {"2026-01-05 07:03:09", false}, {"2026-01-05T24:00:00", false},
        {"2026-1-5T7:3:9", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCivilTime(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    // 2000 is divisible by 400 and has a 29 February, so 1 March comes two days after the 28th.
    // 1900 is divisible by 100 but not by 400, so there it is one day.
    EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(DayNumber({1900, 3, 1}) - DayNumber({1900, 2, 28}), 1);
}
