// The registry's mission and challenge operations, defined here with the missions and
// challenges they drive. The run already calls them (a pickup, a jump, the score); until the
// missions and the daily challenge arrive they do nothing.
#include "state/Modules.h"

void Modules::AddingMissionsData(Missions currentMissions, int mData) {}
void Modules::MissionDataSaving(Missions currentMissions, std::vector<int>& progress, int mData) {}
void Modules::ResetOneRunMissionData() {}
void Modules::ChallengesDataSaving(Challenges kind) {}
void Modules::ResetMissions() {}
void Modules::ResetChallenge() {}
void Modules::UpdateValueMissions() {}
void Modules::UpdateValueChallenge() {}
void Modules::BonusMissionsChallenge(int bonusKind, const std::string& title, int amount, engine::vec3 position) {}
void Modules::CheckNewNotification() {}
