#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>
#include "playback/jam_key.hpp"

class AbstractBank;
class Configuration;
class QLabel;
class QLineEdit;
class QListWidget;

/// The modal dialog that picks instruments out of a bank: one entry per instrument
/// ("identifier name"), narrowed by a search text, any number selected. Note keys on the
/// list and MIDI notes are reported with the bank position of the current entry, so that
/// the caller can play it before loading.
class InstrumentSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    /// The bank is read while the list is built only.
    InstrumentSelectionDialog(const AbstractBank& bank, const QString& text, std::weak_ptr<Configuration> newConfig,
                              QWidget* parent = nullptr);
    ~InstrumentSelectionDialog() override;

    /// The bank positions of the selected entries, hidden ones included, in the list's
    /// order of selected items (not sorted).
    std::vector<size_t> getSelectedIndices() const;

signals:
    void jamKeyOnEvent(size_t id, JamKey key);
    void jamKeyOffEvent(JamKey key);
    void jamKeyOnMidiEvent(size_t id, int key);
    void jamKeyOffMidiEvent(int key);

public slots:
    void onJamKeyOnByMidi(int key);
    void onJamKeyOffByMidi(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_searchLineEdit_textChanged(const QString& search);

private:
    std::weak_ptr<Configuration> config;
    QLabel* label;
    QLineEdit* searchLineEdit;
    QListWidget* listWidget;
};
