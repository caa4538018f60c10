#pragma once

#include <set>

// Base of every shared property (envelopes, LFOs, samples, sequences). A
// property is free exactly when no instrument lists itself as a user; an
// instrument that uses one property in several places is listed once per place.
class AbstractInstrumentProperty
{
public:
    explicit AbstractInstrumentProperty(int newNumber);
    virtual ~AbstractInstrumentProperty() = default;

    int getNumber() const;
    void setNumber(int newNumber);

    void registerUserInstrument(int instrumentNumber);
    // Removes one entry; nothing when the instrument is not a user.
    void deregisterUserInstrument(int instrumentNumber);
    bool isUserInstrument() const;
    std::multiset<int> getUserInstruments() const;
    void clearUserInstruments();

    // Whether the content differs from a fresh property; judged afresh each call.
    virtual bool isEdited() const = 0;
    // Back to the kind's defaults; number and users stay.
    virtual void clearParameters() = 0;

protected:
    AbstractInstrumentProperty(const AbstractInstrumentProperty&) = default;
    AbstractInstrumentProperty& operator=(const AbstractInstrumentProperty&) = default;

private:
    int number;
    std::multiset<int> users;
};
