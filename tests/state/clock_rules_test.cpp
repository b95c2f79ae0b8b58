/*
 * Checks the rules that depend on time: the daily bonus, the spin, dates stored in parts or as
 * text, and the server's time reply. A test sets the world's clock by hand and asks the same
 * question again, so results never depend on the real time. Asking whether the daily bonus is due
 * also claims it when it is, so the order and number of those calls matter. Stored or received
 * times that cannot be read fall back to the current time or, for the bonus, count as due.
 */
#include <gtest/gtest.h>

#include "state/ServerTime.h"
#include "platform/core/HttpClient.h"
#include "state_test_world.h"

using engine::DateTime;
using statetest::StateTestWorld;

TEST(DailyBonus, FreshInstallIsDueAtOnceWithDayOne) {
    StateTestWorld w({2026, 12, 17, 20, 0, 0});
    w.Launch();
    // This call claims the bonus as well as reporting it: it moves to day one, raises the count
    // and stores the claim time. That is why the same question at the end of the test answers
    // false.
    EXPECT_TRUE(Modules::IsDailyBonus());
    EXPECT_EQ(Modules::DailyBonusDay(), 1);
    EXPECT_EQ(GameDataHandler::Current()->mDailyBonusCollectedDays, 1);
    EXPECT_EQ(Modules::DailyBonusTime(), (DateTime{2026, 12, 17, 20, 0, 0}));
    EXPECT_EQ(Modules::DailyBonusNextDayTime(), (DateTime{2026, 12, 18, 20, 0, 0}));
    EXPECT_FALSE(Modules::IsDailyBonus());
}

TEST(DailyBonus, DueAgainTwentyFourHoursAfterLastClaimNotAtMidnight) {
    StateTestWorld w({2026, 12, 17, 20, 0, 0});
    w.Launch();
    ASSERT_TRUE(Modules::IsDailyBonus());
    // Four hours after the claim the date has changed, yet nothing is due. At 19:59:59 a second is
    // still missing, and exactly 24 hours is enough.
    w.clock.Set({2026, 12, 18, 0, 0, 1});
    EXPECT_FALSE(Modules::IsDailyBonus());
    w.clock.Set({2026, 12, 18, 19, 59, 59});
    EXPECT_FALSE(Modules::IsDailyBonus());
    w.clock.Set({2026, 12, 18, 20, 0, 0});
    EXPECT_TRUE(Modules::IsDailyBonus());
    EXPECT_EQ(Modules::DailyBonusDay(), 2);
}

TEST(DailyBonus, AfterDaySevenTheWeekStartsOverWhileTheCountGoesOn) {
    StateTestWorld w({2026, 12, 1, 9, 0, 0});
    w.Launch();
    // Eight claims, each exactly a day after the last. The eighth wraps the day number from 7 to
    // 1, while the collected count goes on to 8.
    for (int day = 1; day <= 8; ++day) {
        ASSERT_TRUE(Modules::IsDailyBonus()) << day;
        w.clock.Advance(86400);
    }
    EXPECT_EQ(Modules::DailyBonusDay(), 1);
    EXPECT_EQ(GameDataHandler::Current()->mDailyBonusCollectedDays, 8);
}

TEST(DailyBonus, ClockSetBackWaitsForTheStoredTimePlusADay) {
    StateTestWorld w({2026, 12, 17, 20, 0, 0});
    w.Launch();
    ASSERT_TRUE(Modules::IsDailyBonus());
    // A week before the claim. The stored time is left alone, so the bonus is still due at 20:00
    // on the 18th: setting the clock back neither brings it nearer nor starts a new wait.
    w.clock.Set({2026, 12, 10, 8, 0, 0});
    EXPECT_FALSE(Modules::IsDailyBonus());
    w.clock.Set({2026, 12, 18, 19, 0, 0});
    EXPECT_FALSE(Modules::IsDailyBonus());
    w.clock.Set({2026, 12, 18, 20, 0, 0});
    EXPECT_TRUE(Modules::IsDailyBonus());
}

TEST(DailyBonus, AnUnreadableLastClaimTimeLetsTheNextBonusThrough) {
    StateTestWorld w;
    w.Launch();
    ASSERT_TRUE(Modules::IsDailyBonus());
    // The claim time is stored as text. One that cannot be read counts as due, and claiming then
    // writes a readable time, so the third call is false again.
    w.store->SetString("DailyBonusTime", "garbage");
    EXPECT_TRUE(Modules::IsDailyBonus());
    EXPECT_EQ(Modules::DailyBonusDay(), 2);
    EXPECT_FALSE(Modules::IsDailyBonus());
}

TEST(DailyBonus, PropertiesBecomeDurableWithTheNextSaveOfAnyKind) {
    StateTestWorld w;
    w.Launch();
    ASSERT_TRUE(Modules::IsDailyBonus());
    // Saving the coins also writes the pending bonus values to disk, which is why day 1 and its
    // claim time survive the relaunch below.
    Modules::SaveCoin();
    Modules::SetDailyBonusDay(5);  // no save follows: a crash loses it
    w.Relaunch(false);
    EXPECT_EQ(Modules::DailyBonusDay(), 1);
    EXPECT_FALSE(Modules::IsDailyBonus());
}

TEST(Spin, FreshInstallHasASpinReady) {
    StateTestWorld w;
    w.Launch();
    EXPECT_TRUE(Modules::IsSpinReady());
    EXPECT_EQ(Modules::FirstSpin(), "true");
    EXPECT_EQ(Modules::IsSpinAvailable(), "true");
    // The next reward time is still ahead on a fresh install, so the spin is ready because of the
    // two flags above and not because its time has come.
    EXPECT_EQ(Modules::SpinNextRewardTime(), (DateTime{2026, 12, 17, 22, 0, 0}));
}

TEST(Spin, ReadyWhenDueOrMarkedAvailableOrNeverUsed) {
    StateTestWorld w({2026, 12, 17, 10, 0, 0});
    w.Launch();
    Modules::SetSpinUsedTime({2026, 12, 17, 10, 0, 0});
    Modules::SetSpinNextRewardTime({2026, 12, 17, 12, 0, 0});
    Modules::SetFirstSpin("false");
    Modules::SetIsSpinAvailable("false");
    // At 10:00, with the reward due at 12:00 and both flags off, no reason is left. Each of the
    // three is then tried by itself: the available flag, the first-spin flag, and the time.
    EXPECT_FALSE(Modules::IsSpinReady());
    Modules::SetIsSpinAvailable("true");
    EXPECT_TRUE(Modules::IsSpinReady());
    Modules::SetIsSpinAvailable("false");
    Modules::SetFirstSpin("true");
    EXPECT_TRUE(Modules::IsSpinReady());
    // The flags are texts, and "no" does not count as "true" any more than "false" does.
    Modules::SetFirstSpin("no");
    w.clock.Set({2026, 12, 17, 11, 59, 59});
    EXPECT_FALSE(Modules::IsSpinReady());
    w.clock.Set({2026, 12, 17, 12, 0, 0});
    EXPECT_TRUE(Modules::IsSpinReady());
    // Asking whether a spin is ready leaves the time of the last one untouched.
    EXPECT_EQ(Modules::SpinUsedTime(), (DateTime{2026, 12, 17, 10, 0, 0}));
}

TEST(SplitDateTime, ANeverWrittenPrefixReadsAsNow) {
    StateTestWorld w({2027, 1, 31, 23, 59, 58});
    // With no part stored under the prefix, every part comes from the clock.
    EXPECT_EQ(Modules::LoadOldDateTime("Nothing"), (DateTime{2027, 1, 31, 23, 59, 58}));
    Modules::SaveNewDateTime("GetSkis");
    w.clock.Set({2027, 2, 2, 1, 0, 0});
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (DateTime{2027, 1, 31, 23, 59, 58}));
}

TEST(SplitDateTime, MissingOrImpossibleComponentsFallBackToNow) {
    StateTestWorld w({2027, 2, 10, 8, 30, 0});
    Modules::SaveNewDateTime("GetKey");
    // The date is stored as separate parts, and a missing one is filled from the clock. At first
    // that is hour 8 and hides the loss; once the clock stands at 17:00 on the 11th, the result is
    // the stored 10th and minute 30 with hour 17.
    w.store->DeleteKey("GetKeyHour");
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2027, 2, 10, 8, 30, 0}));
    w.clock.Set({2027, 2, 11, 17, 0, 0});
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2027, 2, 10, 17, 30, 0}));
    w.store->SetInt("GetKeyDay", 31);  // 31 February
    // Parts that make no real date together are dropped as a whole: the stored minute 30 is not
    // kept either, and the result is simply now.
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2027, 2, 11, 17, 0, 0}));
}

TEST(DateTimeText, RoundTripsToTheSecondAndRejectsGarbage) {
    DateTime t{2026, 2, 28, 23, 59, 59};
    EXPECT_EQ(Modules::ParseDateTimeText(Modules::DateTimeText(t)), t);
    EXPECT_FALSE(Modules::ParseDateTimeText("yesterday"));
    // Well formed, but there is no 30 February, so the shape alone is not enough.
    EXPECT_FALSE(Modules::ParseDateTimeText("2026-02-30T10:00:00"));
}

TEST(ServerTime, ParsesTheServersDayMonthYearReply) {
    struct Case {
        const char* reply;
        std::optional<DateTime> expected;
    };
    // Leading zeros are optional and a line end after the reply is allowed; extra or missing
    // parts, signs and surrounding text are not. Ranges follow the calendar: 29 February passes in
    // 2028, a leap year, and fails in 2027, and hour 24 is refused. The very large day number must
    // be refused as well, not wrapped into range.
    const Case cases[] = {
        {"17-12-2026#9:5:0", DateTime{2026, 12, 17, 9, 5, 0}},
        {"5-3-2027#14:7:9", DateTime{2027, 3, 5, 14, 7, 9}},
        {"05-03-2027#14:07:09", DateTime{2027, 3, 5, 14, 7, 9}},
        {"29-2-2028#0:0:0\n", DateTime{2028, 2, 29, 0, 0, 0}},
        {"", std::nullopt},
        {"null", std::nullopt},
        {"17-12-2026", std::nullopt},
        {"17-12-2026#9:5", std::nullopt},
        {"17-12-2026#9:5:0:1", std::nullopt},
        {"17-12#9:5:0", std::nullopt},
        {"17-12-2026#9:5:0#1:1:1", std::nullopt},
        {"32-12-2026#9:5:0", std::nullopt},
        {"29-2-2027#9:5:0", std::nullopt},
        {"17-12-2026#24:0:0", std::nullopt},
        {"17--2026#9:5:0", std::nullopt},
        {"-17-12-2026#9:5:0", std::nullopt},
        {"17-12-2026#9:5:x", std::nullopt},
        {"<html>17-12-2026#9:5:0</html>", std::nullopt},
        {"99999999-1-2026#1:1:1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerTime::Parse(c.reply), c.expected) << c.reply;
}

TEST(ServerTime, FailedOrMalformedRepliesFallBackToTheDeviceClock) {
    const DateTime device{2026, 6, 1, 12, 0, 0};
    // The three values are the status, the body and the transport error.
    engine::HttpResponse good{200, "17-12-2026#9:5:0", ""};
    engine::HttpResponse garbled{200, "Service unavailable", ""};
    // The body is a perfectly good time, so this case shows that the status is checked too.
    engine::HttpResponse error{500, "17-12-2026#9:5:0", ""};
    engine::HttpResponse offline{0, "", "offline"};
    EXPECT_EQ(ServerTime::FromReply(&good, device), (DateTime{2026, 12, 17, 9, 5, 0}));
    EXPECT_EQ(ServerTime::FromReply(&garbled, device), device);
    EXPECT_EQ(ServerTime::FromReply(&error, device), device);
    EXPECT_EQ(ServerTime::FromReply(&offline, device), device);
    // A null reply is allowed and means that there was none.
    EXPECT_EQ(ServerTime::FromReply(nullptr, device), device);

    double elapsed = 0;
    // The clock asks the function for the seconds passed whenever it is read, so changing the
    // variable moves it: 23:59:00 plus 75 s is 00:00:15 on the next day.
    auto clock = ServerTime::MakeClock(DateTime{2026, 12, 17, 23, 59, 0}, [&] { return elapsed; });
    elapsed = 75;
    EXPECT_EQ(clock->Now(), (DateTime{2026, 12, 18, 0, 0, 15}));
}
