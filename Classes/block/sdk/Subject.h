// Observers of the Facebook plug-in's answers. A Subject keeps an ordered list of
// observers it does not own; each answer is handed to every one of them in list order
// with the request id and the answer's text (null when the plug-in sent none).
// An observer that goes away must take itself off the list first (DelObserver).
// Engine thread only.
#pragma once

#include <vector>

class Observer {
public:
    virtual ~Observer() = default;
    // `text` is valid for the duration of the call only.
    virtual void Notify(int id, const char* text) = 0;
};

class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    virtual ~Subject() = default;

    // Appends; the same observer may be added more than once and is then told as often.
    void AddObserver(Observer* observer);
    // Removes the first entry equal to `observer`, if any.
    void DelObserver(Observer* observer);
    // Tells every non-null observer. One that is removed while the others are being told
    // is not called any more; one added meanwhile hears the next answer.
    void NotifyObserver(int id, const char* text);

    [[nodiscard]] const std::vector<Observer*>& GetObservers() const { return observers_; }

private:
    std::vector<Observer*> observers_;
};
