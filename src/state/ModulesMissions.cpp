// Mission and challenge entry points of the registry. Gameplay already calls them; the
// missions and challenges code gives them their behaviour.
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
