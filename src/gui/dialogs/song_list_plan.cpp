#include "gui/dialogs/song_list_plan.hpp"

#include <utility>
#include "controller/halvor_quintet.hpp"

SongListPlan::SongListPlan(std::vector<SongListRow> newRows) : rows(std::move(newRows)) {}

std::vector<int> SongListPlan::apply(HalvorQuintet& core) const
{
    // New songs are only appended here, so the numbers of the kept songs stay valid
    // until the final reorder.
    std::vector<int> order;
    for (const SongListRow& row : rows) {
        if (row.number == newSong) {
            const int number = static_cast<int>(core.getSongCount());
            core.addSong(row.type, row.title);
            order.push_back(number);
        } else {
            core.setSongTitle(row.number, row.title);
            if (core.getSongLayout(row.number).type != row.type) core.changeSongType(row.number, row.type);
            order.push_back(row.number);
        }
    }
    core.sortSongs(order);
    return order;
}
