// Which pop-up follows a completed level, two seconds after the last cell was covered:
// the scene completion pop-up on the first win of a scene's last level, the rating pop-up
// once the rating timer has run, the victory screen otherwise. A plain rule; the game
// screen opens the pop-up and records what goes with it (the medal, the timer's reset).
#pragma once

enum class CompletionPopup {
    SceneCompletion,  // GameScene::goldLayer; the scene's medal is then stored
    Victory,          // GameScene::winLayer
    Rating,           // GameScene::rateLayer; the rating timer then starts again
};

inline constexpr int kLastLevelOfScene = 50;
inline constexpr int kRatingTimerSeconds = 600;

// `medalWon`: the scene's last level has been won before ("Gold%d_%d"); `rateSeconds`:
// the rating timer (GlobalSchedule::getRateTimes()).
[[nodiscard]] CompletionPopup completionPopup(int level, bool medalWon, int rateSeconds);
