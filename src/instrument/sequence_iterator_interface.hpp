#pragma once

/// What a sound channel steps on every tick: instrument sequences and the effect
/// iterators alike. Each moving call returns the new position; -1 means nothing
/// (more) to play until the next front() or release().
template <class T>
class SequenceIteratorInterface
{
public:
    explicit SequenceIteratorInterface(int newPosition) : position(newPosition) {}
    virtual ~SequenceIteratorInterface() = default;

    virtual int getSequenceType() const = 0;
    virtual T getCurrentUnit() const = 0;
    virtual int next() = 0;
    virtual int front() = 0;
    virtual int release() = 0;
    virtual int end() = 0;

    int getPosition() const { return position; }

protected:
    int position;
};
