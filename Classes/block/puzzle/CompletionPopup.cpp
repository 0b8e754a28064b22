/*
 * Picks one pop-up, testing the medal before the timer: an unwon medal outranks a due rating.
 */
#include "Classes/block/puzzle/CompletionPopup.h"

CompletionPopup completionPopup(int level, bool medalWon, int rateSeconds) {
    if (level == kLastLevelOfScene && !medalWon) return CompletionPopup::SceneCompletion;
    if (rateSeconds < kRatingTimerSeconds) return CompletionPopup::Victory;
    return CompletionPopup::Rating;
}
