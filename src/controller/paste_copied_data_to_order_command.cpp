/*
 * Writes a block of pattern numbers into the order list and can put the old ones back. The
 * constructor checks the new texts and records the old numbers in one pass, and redo and undo then
 * differ only in which block they hand to registerCells.
 */
#include "controller/paste_copied_data_to_order_command.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include "controller/pattern_cells.hpp"
#include "model/song.hpp"

namespace
{
void checkPatternNumberText(const std::string& text)
{
    // Text that is no number throws inside the parse, before the range test.
    const int number = parseCellNumber(text);
    if (number < 0 || number >= Track::patternCount) throw std::out_of_range("Invalid pattern number.");
}
}  // namespace

PasteCopiedDataToOrderCommand::PasteCopiedDataToOrderCommand(std::weak_ptr<Module> module, int songNumber,
                                                             int firstTrackNumber, int firstOrderNumber,
                                                             const Rows& cells)
    : AbstractCommand(CommandId::PASTE_COPIED_DATA_TO_ORDER), song(std::move(module), songNumber),
      firstTrack(firstTrackNumber), firstOrder(firstOrderNumber), newCells(cells)
{
    const bool hasTexts = std::any_of(cells.begin(), cells.end(), [](const auto& row) { return !row.empty(); });
    if (!hasTexts) throw std::invalid_argument("Nothing to paste.");

    previousCells = this->song.visitSong([this](const Song& target) {
        Rows previous(newCells.size());
        for (std::size_t r = 0; r < newCells.size(); ++r) {
            // An empty row keeps its place, so later rows still match their orders; its own order
            // is not looked up.
            if (newCells[r].empty()) continue;
            const std::vector<OrderCell> registered = target.getOrderData(this->firstOrder + static_cast<int>(r));
            for (std::size_t c = 0; c < newCells[r].size(); ++c) {
                checkPatternNumberText(newCells[r][c]);
                const std::size_t track = static_cast<std::size_t>(this->firstTrack) + c;
                // at() refuses a track past the end, and a negative first track too, since it
                // turns into a huge index at c = 0.
                previous[r].push_back(std::to_string(registered.at(track).patternNumber));
            }
        }
        return previous;
    });
}

void PasteCopiedDataToOrderCommand::registerCells(const Rows& cells) const
{
    song.visitSong([&](Song& target) {
        for (std::size_t r = 0; r < cells.size(); ++r) {
            for (std::size_t c = 0; c < cells[r].size(); ++c) {
                // With first track 2 and first order 5, the text in row 1, column 0 goes to track
                // 2 at order 6.
                target.getTrack(firstTrack + static_cast<int>(c))
                    .registerPatternToOrder(firstOrder + static_cast<int>(r), parseCellNumber(cells[r][c]));
            }
        }
    });
}

void PasteCopiedDataToOrderCommand::redo() { registerCells(newCells); }

void PasteCopiedDataToOrderCommand::undo() { registerCells(previousCells); }
