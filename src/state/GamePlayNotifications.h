#pragma once
// Kinds of in-run notifications queued in Modules::mListGamePlayNotifications.
enum class GamePlayNotifications : int { WordChallenge, Missions, Challenges };
