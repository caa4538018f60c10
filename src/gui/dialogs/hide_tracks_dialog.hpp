#pragma once

#include <QDialog>
#include <cstddef>
#include <vector>
#include "model/song_layout.hpp"

class QDialogButtonBox;
class QListWidget;

/// Chooses which tracks of a song the editors show: one check box per track, checked
/// for the visible ones. It cannot be accepted while no track is checked.
class HideTracksDialog : public QDialog
{
    Q_OBJECT

public:
    HideTracksDialog(const SongLayout& songLayout, const std::vector<int>& visibleTracks, QWidget* parent = nullptr);
    ~HideTracksDialog() override;

    /// The numbers of the checked tracks, in layout order.
    std::vector<int> getVisibleTracks() const;

private slots:
    void on_reversePushButton_clicked();
    void on_checkAllPushButton_clicked();

private:
    QListWidget* listWidget;
    QDialogButtonBox* buttonBox;
    std::size_t checkedTrackCount;

    void setupForm();
    void recountCheckedTracks();
};
