// The edit operations: each builds one model command and hands it to the command
// history. The commands themselves check what they are given.

#include "controller/halvor_quintet.hpp"

#include <algorithm>
#include <cstddef>
#include "controller/add_instrument_command.hpp"
#include "controller/change_instrument_name_command.hpp"
#include "controller/change_values_in_pattern_command.hpp"
#include "controller/clone_instrument_command.hpp"
#include "controller/clone_order_command.hpp"
#include "controller/clone_patterns_command.hpp"
#include "controller/deep_clone_instrument_command.hpp"
#include "controller/delete_order_command.hpp"
#include "controller/delete_previous_step_command.hpp"
#include "controller/duplicate_order_command.hpp"
#include "controller/erase_cells_in_pattern_command.hpp"
#include "controller/erase_effect_in_step_command.hpp"
#include "controller/erase_effect_value_in_step_command.hpp"
#include "controller/erase_instrument_in_step_command.hpp"
#include "controller/erase_step_command.hpp"
#include "controller/erase_volume_in_step_command.hpp"
#include "controller/expand_pattern_command.hpp"
#include "controller/insert_order_below_command.hpp"
#include "controller/insert_step_command.hpp"
#include "controller/interpolate_pattern_command.hpp"
#include "controller/move_order_command.hpp"
#include "controller/paste_copied_data_to_order_command.hpp"
#include "controller/paste_copied_data_to_pattern_command.hpp"
#include "controller/paste_insert_copied_data_to_pattern_command.hpp"
#include "controller/paste_mix_copied_data_to_pattern_command.hpp"
#include "controller/paste_overwrite_copied_data_to_pattern_command.hpp"
#include "controller/pattern_cells.hpp"
#include "controller/remove_instrument_command.hpp"
#include "controller/replace_instrument_in_pattern_command.hpp"
#include "controller/reverse_pattern_command.hpp"
#include "controller/set_echo_buffer_access_command.hpp"
#include "controller/set_effect_id_to_step_command.hpp"
#include "controller/set_effect_value_to_step_command.hpp"
#include "controller/set_instrument_to_step_command.hpp"
#include "controller/set_key_off_to_step_command.hpp"
#include "controller/set_key_on_to_step_command.hpp"
#include "controller/set_pattern_to_order_command.hpp"
#include "controller/set_volume_to_step_command.hpp"
#include "controller/shrink_pattern_command.hpp"
#include "controller/swap_instruments_command.hpp"
#include "controller/transpose_note_in_pattern_command.hpp"
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"
#include "playback/note_pitch.hpp"

namespace
{
// Tells which sound source a track belongs to, as its descriptor in the song records it. The step
// methods use it to decide whether an instrument fits the track and whether volumes run in
// reversed order there.
SoundSource trackSource(const Module& module, int song, int track)
{
    return module.getSong(song).getTrack(track).getDescriptor().source;
}

/// Keeps at most `rows` rows, each cut to at most `width` cells.
HalvorQuintet::CellRows cutRows(const HalvorQuintet::CellRows& cells, std::size_t rows, std::size_t width)
{
    // The smaller of the two counts keeps the end iterator inside `cells`: asking for 10 rows of a
    // 4-row block keeps 4. The cast is there because iterator offsets are signed while both counts
    // are unsigned.
    const auto kept = static_cast<std::ptrdiff_t>(std::min(rows, cells.size()));
    // Only the kept rows are copied. The caller's block is const and stays whole, so the same
    // copied data can be pasted again elsewhere with a different cut.
    HalvorQuintet::CellRows cut(cells.begin(), cells.begin() + kept);
    // Taking the minimum means resize can only shorten. Without it a 3-cell row under a width of 5
    // would be padded with two empty cells, which would then be pasted as if they had been copied.
    for (auto& row : cut)
        row.resize(std::min(row.size(), width));
    return cut;
}

/// What is left of `count` from `first` on, none when `first` lies beyond it.
std::size_t remainingFrom(long long count, long long first)
{
    // The comparison comes before the subtraction because a negative difference cast to
    // std::size_t would become a huge count and lift the limit altogether. With a count of 64,
    // starting at 60 leaves 4, while starting at 64 or 70 leaves 0.
    return count > first ? static_cast<std::size_t>(count - first) : 0;
}
}  // namespace

// ---- Instrument list ----

void HalvorQuintet::addInstrument(int number, InstrumentType type, const std::string& name)
{
    // The command is handed over as a temporary unique_ptr, so ownership leaves this method at
    // once. Edits to the instrument list work on instrumentsManager, whereas step, pattern and
    // order edits work on module.
    invokeCommand(std::make_unique<AddInstrumentCommand>(instrumentsManager, number, type, name));
}

// This method does not touch currentInstrument, which may therefore still hold the removed number.
// setStepNote looks the number up again for each note and tests the pointer before using it.
void HalvorQuintet::removeInstrument(int number)
{
    invokeCommand(std::make_unique<RemoveInstrumentCommand>(instrumentsManager, number));
}

void HalvorQuintet::setInstrumentName(int number, const std::string& name)
{
    invokeCommand(std::make_unique<ChangeInstrumentNameCommand>(instrumentsManager, number, name));
}

// The number of the clone comes first and the source second. Both are plain ints, so exchanging
// them compiles without complaint and turns the copy around.
void HalvorQuintet::cloneInstrument(int cloneNumber, int sourceNumber)
{
    invokeCommand(std::make_unique<cloneInstrumentCommand>(instrumentsManager, cloneNumber, sourceNumber));
}

void HalvorQuintet::deepCloneInstrument(int cloneNumber, int sourceNumber)
{
    invokeCommand(std::make_unique<DeepCloneInstrumentCommand>(instrumentsManager, cloneNumber, sourceNumber));
}

// This edit needs both the instrument list and the module, since swapInPatterns can extend it to
// pattern data. No song is passed in: the command gets currentSongNumber as it stands at the
// moment of the call.
void HalvorQuintet::swapInstruments(int a, int b, bool swapInPatterns)
{
    invokeCommand(
        std::make_unique<SwapInstrumentsCommand>(instrumentsManager, module, a, b, currentSongNumber, swapInPatterns));
}

// ---- Steps ----

void HalvorQuintet::setStepNote(int song, int track, int order, int step, const NotePitch& note, bool instrumentMask,
                                bool volumeMask)
{
    // The note is normalised before it is converted, so noteToKeyNumber works on the normalised
    // octave, note and fine values rather than on the raw ones. The command then receives one key
    // number instead of three parts.
    const int keyNumber = noteToKeyNumber(normalizeNote(note.octave, note.note, note.fine));
    // Looked up once and used twice below, for matching the current instrument and for the FM
    // volume order.
    const SoundSource source = trackSource(*module, song, track);
    // An instrument of another source would not sound on the track: none goes in.
    int instrument = -1;
    // When the instrument column is masked or nothing is selected (-1), the lookup is skipped and
    // -1 goes to the command.
    if (!instrumentMask && currentInstrument != -1) {
        // The pointer is tested before its source is read, so a number with no instrument behind
        // it is treated like one of the wrong source: `instrument` stays -1 and the note itself is
        // still entered.
        const auto current = instrumentsManager->getInstrumentSharedPtr(currentInstrument);
        if (current && current->getSoundSource() == source) instrument = currentInstrument;
    }
    // The reversal needs both the FM source and the setting. currentVolume is passed as the user
    // sees it, and this flag tells the command which order it is in.
    const bool reversed = source == SoundSource::FM && reverseFMVolumeOrder;
    // instrumentMask travels beside `instrument` because -1 alone is ambiguous: it stands for a
    // masked column as well as for no selected or no fitting instrument.
    invokeCommand(std::make_unique<SetKeyOnToStepCommand>(module, song, track, order, step, keyNumber, instrumentMask,
                                                          instrument, volumeMask, currentVolume, reversed));
}

// A key off takes neither instrument nor volume, so the current selections play no part and no
// masks are needed.
void HalvorQuintet::setKeyOffToStep(int song, int track, int order, int step)
{
    invokeCommand(std::make_unique<SetKeyOffToStepCommand>(module, song, track, order, step));
}

void HalvorQuintet::eraseStep(int song, int track, int order, int step)
{
    invokeCommand(std::make_unique<EraseStepCommand>(module, song, track, order, step));
}

// The number goes to the command as given. The comparison with the track's source that setStepNote
// makes for the current instrument is not made here.
void HalvorQuintet::setInstrumentInStep(int song, int track, int order, int step, int instrument, bool secondEntry)
{
    invokeCommand(
        std::make_unique<SetInstrumentToStepCommand>(module, song, track, order, step, instrument, secondEntry));
}

void HalvorQuintet::eraseInstrumentInStep(int song, int track, int order, int step)
{
    invokeCommand(std::make_unique<EraseInstrumentInStepCommand>(module, song, track, order, step));
}

// Enters a volume, then makes the resulting one the current volume and returns it. The result is
// read from the step, so it can differ from the `volume` argument, for example when secondEntry
// makes the command combine digits.
int HalvorQuintet::setStepVolume(int song, int track, int order, int step, int volume, bool secondEntry)
{
    // The setting is tested first, so the track is looked up only when reversal is switched on.
    const bool reversed = reverseFMVolumeOrder && trackSource(*module, song, track) == SoundSource::FM;
    invokeCommand(
        std::make_unique<SetVolumeToStepCommand>(module, song, track, order, step, volume, reversed, secondEntry));
    // This read must follow invokeCommand; before it, the step would still hold its old volume.
    const int stored = module->getSong(song).getTrack(track).getPatternFromOrder(order).getStep(step).getVolume();
    // currentVolume is kept in the order the user sees, so a reversed FM value is turned back
    // first. setStepNote passes currentVolume along with its own reversed flag, and storing the
    // raw value here would have it reversed once too often.
    currentVolume = reversed ? reverseVolume(stored) : stored;
    return currentVolume;
}

// currentVolume is left as it is, so the next note entered still gets the last chosen volume.
void HalvorQuintet::eraseVolumeInStep(int song, int track, int order, int step)
{
    invokeCommand(std::make_unique<EraseVolumeInStepCommand>(module, song, track, order, step));
}

void HalvorQuintet::setEffectIDInStep(int song, int track, int order, int step, int n, const std::string& id,
                                      bool fill00, bool secondEntry)
{
    invokeCommand(
        std::make_unique<SetEffectIDToStepCommand>(module, song, track, order, step, n, id, fill00, secondEntry));
}

void HalvorQuintet::eraseEffectInStep(int song, int track, int order, int step, int n)
{
    invokeCommand(std::make_unique<EraseEffectInStepCommand>(module, song, track, order, step, n));
}

// Here the caller supplies reverseMode, while setStepVolume works out its reversal from the
// track's source and the setting.
void HalvorQuintet::setEffectValueInStep(int song, int track, int order, int step, int n, int value, int reverseMode,
                                         bool secondEntry)
{
    invokeCommand(std::make_unique<SetEffectValueToStepCommand>(module, song, track, order, step, n, value, reverseMode,
                                                                secondEntry));
}

void HalvorQuintet::eraseEffectValueInStep(int song, int track, int order, int step, int n)
{
    invokeCommand(std::make_unique<EraseEffectValueInStepCommand>(module, song, track, order, step, n));
}

void HalvorQuintet::insertStep(int song, int track, int order, int step)
{
    invokeCommand(std::make_unique<InsertStepCommand>(module, song, track, order, step));
}

void HalvorQuintet::deletePreviousStep(int song, int track, int order, int step)
{
    invokeCommand(std::make_unique<DeletePreviousStepCommand>(module, song, track, order, step));
}

void HalvorQuintet::setEchoBufferAccess(int song, int track, int order, int step, int bufferNumber)
{
    invokeCommand(std::make_unique<SetEchoBufferAccessCommand>(module, song, track, order, step, bufferNumber));
}

// ---- Pattern blocks ----

HalvorQuintet::CellRows HalvorQuintet::arrangePastedCells(int song, int beginTrack, int beginColumn, int order,
                                                          int beginStep, const CellRows& cells) const
{
    // The first row sets the width for the whole block: longer rows are cut to it and shorter ones
    // stay short. The block must have at least one row, as at(0) throws std::out_of_range on an
    // empty one, before any command is built.
    const std::size_t firstRowLength = cells.at(0).size();
    const Song& target = module->getSong(song);
    // Made signed so that a beginTrack beyond the last track gives a negative difference, which
    // remainingFrom turns into 0.
    const long long trackCount = static_cast<long long>(target.getTrackDescriptors().size());
    // The limit comes from the pattern at this order position. In a 64-step pattern, a paste at
    // step 60 keeps at most 4 rows.
    const std::size_t rows = remainingFrom(static_cast<long long>(target.getPatternSizeFromOrder(order)), beginStep);
    // Cells are counted across track borders, from the starting column to the end of the last
    // track. If a track had 11 columns, starting at track 4 of 6 in column 3 would leave 2 * 11 -
    // 3 = 19 cells.
    const std::size_t cellsLeft = remainingFrom((trackCount - beginTrack) * cellColumnsPerTrack, beginColumn);
    return cutRows(cells, rows, std::min(firstRowLength, cellsLeft));
}

// The four pattern pastes share arrangePastedCells and differ only in the command they build.
// Trimming happens first, so if it throws, the command history has not been touched.
void HalvorQuintet::pasteCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                             const CellRows& cells)
{
    const CellRows cut = arrangePastedCells(song, beginTrack, beginColumn, order, beginStep, cells);
    invokeCommand(std::make_unique<PasteCopiedDataToPatternCommand>(module, song, beginTrack, beginColumn, order,
                                                                    beginStep, cut));
}

void HalvorQuintet::pasteMixCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                                const CellRows& cells)
{
    const CellRows cut = arrangePastedCells(song, beginTrack, beginColumn, order, beginStep, cells);
    invokeCommand(std::make_unique<PasteMixCopiedDataToPatternCommand>(module, song, beginTrack, beginColumn, order,
                                                                       beginStep, cut));
}

void HalvorQuintet::pasteOverwriteCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order,
                                                      int beginStep, const CellRows& cells)
{
    const CellRows cut = arrangePastedCells(song, beginTrack, beginColumn, order, beginStep, cells);
    invokeCommand(std::make_unique<PasteOverwriteCopiedDataToPatternCommand>(module, song, beginTrack, beginColumn,
                                                                             order, beginStep, cut));
}

// The rows are trimmed to the space between beginStep and the pattern's end, just as for the
// pastes that do not insert.
void HalvorQuintet::pasteInsertCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                                   const CellRows& cells)
{
    const CellRows cut = arrangePastedCells(song, beginTrack, beginColumn, order, beginStep, cells);
    invokeCommand(std::make_unique<PasteInsertCopiedDataToPatternCommand>(module, song, beginTrack, beginColumn, order,
                                                                          beginStep, cut));
}

// The bounds reach the command as given; unlike the pastes, block edits are not trimmed here. Mind
// the argument order, in which `order` sits between the starting column and the starting step.
void HalvorQuintet::eraseSelectedCells(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                       int endTrack, int endColumn, int endStep)
{
    invokeCommand(std::make_unique<EraseCellsInPatternCommand>(module, song, beginTrack, beginColumn, order, beginStep,
                                                               endTrack, endColumn, endStep));
}

// The range is given in tracks and steps only, with no columns, because just the notes are
// concerned.
void HalvorQuintet::transposeNoteInPattern(int song, int beginTrack, int order, int beginStep, int endTrack,
                                           int endStep, int semitones)
{
    invokeCommand(std::make_unique<TransposeNoteInPatternCommand>(module, song, beginTrack, order, beginStep, endTrack,
                                                                  endStep, semitones));
}

// reverseFMVolumeOrder is passed on without looking at a source, since the block may span tracks
// of different sources. One flag worked out here could not be right for all of them.
void HalvorQuintet::changeValuesInPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                          int endTrack, int endColumn, int endStep, int delta)
{
    invokeCommand(std::make_unique<ChangeValuesInPatternCommand>(module, song, beginTrack, beginColumn, order,
                                                                 beginStep, endTrack, endColumn, endStep, delta,
                                                                 reverseFMVolumeOrder));
}

void HalvorQuintet::replaceInstrumentInPattern(int song, int beginTrack, int order, int beginStep, int endTrack,
                                               int endStep, int instrument)
{
    invokeCommand(std::make_unique<ReplaceInstrumentInPatternCommand>(module, song, beginTrack, order, beginStep,
                                                                      endTrack, endStep, instrument));
}

void HalvorQuintet::expandPattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack,
                                  int endColumn, int endStep)
{
    invokeCommand(std::make_unique<ExpandPatternCommand>(module, song, beginTrack, beginColumn, order, beginStep,
                                                         endTrack, endColumn, endStep));
}

void HalvorQuintet::shrinkPattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack,
                                  int endColumn, int endStep)
{
    invokeCommand(std::make_unique<ShrinkPatternCommand>(module, song, beginTrack, beginColumn, order, beginStep,
                                                         endTrack, endColumn, endStep));
}

void HalvorQuintet::interpolatePattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                       int endTrack, int endColumn, int endStep)
{
    invokeCommand(std::make_unique<InterpolatePatternCommand>(module, song, beginTrack, beginColumn, order, beginStep,
                                                              endTrack, endColumn, endStep));
}

void HalvorQuintet::reversePattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack,
                                   int endColumn, int endStep)
{
    invokeCommand(std::make_unique<ReversePatternCommand>(module, song, beginTrack, beginColumn, order, beginStep,
                                                          endTrack, endColumn, endStep));
}

// ---- Order list ----

void HalvorQuintet::setPatternToOrder(int song, int track, int order, int pattern, bool secondEntry)
{
    invokeCommand(std::make_unique<SetPatternToOrderCommand>(module, song, track, order, pattern, secondEntry));
}

void HalvorQuintet::insertNewOrder(int song, int order)
{
    invokeCommand(std::make_unique<InsertOrderBelowCommand>(module, song, order));
}

void HalvorQuintet::deleteOrder(int song, int order)
{
    invokeCommand(std::make_unique<DeleteOrderCommand>(module, song, order));
}

// Rows of the block run along the order list and cells within a row run along the tracks.
void HalvorQuintet::pasteCopiedDataToOrder(int song, int beginTrack, int beginOrder, const CellRows& cells)
{
    const Song& target = module->getSong(song);
    // With 10 orders, a paste at order 8 keeps 2 rows. The paste does not lengthen the list to
    // make room.
    const std::size_t rows = remainingFrom(static_cast<long long>(target.getOrderSize()), beginOrder);
    // Each track takes one cell here, so no column factor is needed as it is in
    // arrangePastedCells: starting at track 4 of 6 leaves 2 cells.
    const std::size_t tracks = remainingFrom(static_cast<long long>(target.getTrackDescriptors().size()), beginTrack);
    // front() is undefined on an empty vector, hence the test. An empty block gets width 0 and
    // still goes on as a command with no rows, where the pattern pastes would throw.
    const std::size_t width = cells.empty() ? 0 : std::min(cells.front().size(), tracks);
    const CellRows cut = cutRows(cells, rows, width);
    invokeCommand(std::make_unique<PasteCopiedDataToOrderCommand>(module, song, beginTrack, beginOrder, cut));
}

void HalvorQuintet::duplicateOrder(int song, int order)
{
    invokeCommand(std::make_unique<DuplicateOrderCommand>(module, song, order));
}

void HalvorQuintet::moveOrder(int song, int order, bool isUp)
{
    invokeCommand(std::make_unique<MoveOrderCommand>(module, song, order, isUp));
}

// The order comes before the track in both corners, while the pattern block methods put the track
// first. All are ints, so a mix-up would go unnoticed by the compiler.
void HalvorQuintet::clonePatterns(int song, int beginOrder, int beginTrack, int endOrder, int endTrack)
{
    invokeCommand(std::make_unique<ClonePatternsCommand>(module, song, beginOrder, beginTrack, endOrder, endTrack));
}

void HalvorQuintet::cloneOrder(int song, int order)
{
    invokeCommand(std::make_unique<CloneOrderCommand>(module, song, order));
}
