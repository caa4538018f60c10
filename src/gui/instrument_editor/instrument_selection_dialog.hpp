#pragma once

// Stand-in: the interface the bank import uses, without behaviour, until the real dialog
// that picks instruments from a bank takes this file's place.

#include <QDialog>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>
#include "settings/jam_key.hpp"

class AbstractBank;
class Configuration;

class InstrumentSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    InstrumentSelectionDialog(const AbstractBank& bank, const QString& text, std::weak_ptr<Configuration> config,
                              QWidget* parent = nullptr);
    ~InstrumentSelectionDialog() override;

    /// The bank indices of the selected entries.
    std::vector<size_t> getSelectedIndices() const;

signals:
    void jamKeyOnEvent(size_t id, JamKey key);
    void jamKeyOffEvent(JamKey key);
    void jamKeyOnMidiEvent(size_t id, int key);
    void jamKeyOffMidiEvent(int key);

public slots:
    void onJamKeyOnByMidi(int key);
    void onJamKeyOffByMidi(int key);
};
