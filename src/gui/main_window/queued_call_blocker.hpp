#pragma once

#include <QObject>

/// Swallows the queued slot calls posted to the object it filters, for as long as it is
/// installed (MIDI input reaches the editors only that way).
class QueuedCallBlocker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
