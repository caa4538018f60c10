#pragma once

#include <QDialog>
#include "model/song_layout.hpp"

class QComboBox;

/// Chooses two tracks of a song whose contents are to be exchanged. Both may be the
/// same track, which the caller takes as nothing to do.
class SwapTracksDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SwapTracksDialog(const SongLayout& songLayout, QWidget* parent = nullptr);
    ~SwapTracksDialog() override;

    int getTrack1() const;
    int getTrack2() const;

private:
    QComboBox* track1ComboBox;
    QComboBox* track2ComboBox;

    void setupForm();
};
