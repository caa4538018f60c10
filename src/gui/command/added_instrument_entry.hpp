#pragma once

#include <QString>
#include <memory>
#include "instrument/abstract_instrument.hpp"

class InstrumentFormManager;
class InstrumentListTarget;
class QListWidget;

/// What an added or cloned instrument shows in the window, for the list commands that
/// bring it and take it away: its list item at the row of its number (every lower
/// number is in use), its editor window, and the sample memory its samples are in.
class AddedInstrumentEntry
{
public:
    AddedInstrumentEntry(QListWidget* instrumentList, int instrumentNumber, InstrumentType instrumentType,
                         const QString& instrumentName, std::weak_ptr<InstrumentFormManager> formManager,
                         InstrumentListTarget* listTarget);

    /// Inserts the item; rewrites the sample memory when `rewriteSamples` and the
    /// instrument uses samples.
    void show(bool rewriteSamples);
    /// Takes the item out and closes the editor window; rewrites the sample memory as
    /// show does.
    void hide(bool rewriteSamples);

private:
    QListWidget* list;
    int number;
    InstrumentType type;
    QString name;
    std::weak_ptr<InstrumentFormManager> forms;
    InstrumentListTarget* target;
};
