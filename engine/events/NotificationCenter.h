// Named notifications between screens ("redpoint", "reflashTask", ...). An observer is a
// target (any Ref, usually a node), a call-back taking the posted object (or null), a
// name and an optional sender filter. The centre does not retain targets or objects: a
// target removes its observers when it goes (nodes are cleared automatically when they
// are destroyed). Posting, adding and removing are safe from inside a call-back: an
// observer removed during a post is not called afterwards; one added during a post hears
// the next post.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    // The centre if it exists, without creating it (destructors use this).
    static NotificationCenter* peekInstance();
    // Drops every observer and the centre itself (tests, shutdown).
    static void destroyInstance();

    // `sender`: when not null, only posts with that object (or with no object) reach the
    // observer. A target observes a name once: adding it again changes nothing and
    // returns false.
    bool addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    void removeObserver(const Ref* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(const Ref* target);
    // Calls, in the order they were added, every observer of `name` whose filter lets
    // `object` through.
    void postNotification(const std::string& name, Ref* object = nullptr);

    [[nodiscard]] bool hasObserver(const Ref* target, const std::string& name) const;
    [[nodiscard]] size_t getObserverCount() const { return observers_.size(); }

private:
    NotificationCenter() = default;
    struct Observer {
        const Ref* target;
        std::string name;
        Ref* sender;
        Callback callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace qv
