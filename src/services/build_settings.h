#pragma once
// Every setting of the build in one place: the identifiers the outside services know the game by,
// and the links it opens. Change them here and nowhere else.
namespace settings {

// Game services: the platform ids of the achievements and of the leaderboard.
inline constexpr const char* kAchievementCarrierRank = "ach_carrier_rank";
inline constexpr const char* kAchievementDistributorRank = "ach_distributor_rank";
inline constexpr const char* kAchievementDefenderRank = "ach_defender_rank";
inline constexpr const char* kAchievementStuntmanRank = "ach_stuntman_rank";
inline constexpr const char* kAchievementRunnerRank = "ach_runner_rank";
inline constexpr const char* kAchievementFighterRank = "ach_fighter_rank";
inline constexpr const char* kAchievementHunterRank = "ach_hunter_rank";
inline constexpr const char* kAchievementAssassinRank = "ach_assassin_rank";
inline constexpr const char* kAchievementTimeTravellerRank = "ach_time_traveller_rank";
inline constexpr const char* kAchievementSupremeDiety = "ach_supreme_deity";
inline constexpr const char* kAchievementEasterEgg = "ach_easter_egg";
inline constexpr const char* kLeaderboardHighScores = "lb_high_scores";

// Ads: the app's identifier at the ad network and the rewarded video's ad unit.
inline constexpr const char* kAdsAppId = "orbelia-desktop-app";
inline constexpr const char* kAdsRewardedVideoUnit = "orbelia-rewarded-video";

// Links: the game's store page (by the game's package id), and the studio's pages. The app links
// are opened only when the app that handles them is installed, the web links otherwise.
inline constexpr const char* kStoreLink = "market://details?id=example.orbelia.game";
inline constexpr const char* kSocialPageAppLink =
    "fb://facewebmodal/f?href=https://orbelia.example/social";
inline constexpr const char* kSocialPageWebLink = "https://orbelia.example/social";
inline constexpr const char* kPhotoAccountAppLink = "instagram://user?username=orbelia.example";
inline constexpr const char* kPhotoAccountWebLink = "https://orbelia.example/photos";
inline constexpr const char* kVideoChannelWebLink = "https://orbelia.example/channel";

}  // namespace settings
