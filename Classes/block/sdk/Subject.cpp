#include "Classes/block/sdk/Subject.h"

#include <algorithm>

void Subject::AddObserver(Observer* observer) {
    observers_.push_back(observer);
}

void Subject::DelObserver(Observer* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end()) observers_.erase(it);
}

void Subject::NotifyObserver(int id, const char* text) {
    // A snapshot, so an observer may change the list from inside its notification.
    const std::vector<Observer*> snapshot = observers_;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        Observer* o = snapshot[i];
        if (!o) continue;
        // Still listed as often as it was in the snapshot up to here? Otherwise it was
        // removed (and may be gone) while earlier observers were told.
        const auto before = std::count(snapshot.begin(), snapshot.begin() + static_cast<long>(i) + 1, o);
        if (std::count(observers_.begin(), observers_.end(), o) < before) continue;
        o->Notify(id, text);
    }
}
