#pragma once

#include <QDialog>
#include <array>
#include <vector>

class QListWidgetItem;
class QSpinBox;

/// Chooses how many semitones to move the notes of a song by, and the instruments
/// whose notes stay where they are.
class TransposeSongDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TransposeSongDialog(QWidget* parent = nullptr);
    ~TransposeSongDialog() override;

    /// -96 to 96.
    int getSeminotes() const;
    /// The checked instrument numbers, ascending.
    std::vector<int> getExcludedInstruments() const;

private:
    static constexpr int instrumentCount = 128;

    QSpinBox* spinBox;
    std::array<QListWidgetItem*, instrumentCount> instrumentItems;

    void setupForm();
};
