#pragma once

/// Identifies each kind of undoable model command. The user interface's mirror
/// commands carry the same numbers, so the two undo histories can be matched.
enum CommandId : int
{
    // Instrument list
    ADD_INSTRUMENT = 16,
    REMOVE_INSTRUMENT = 17,
    CHANGE_INSTRUMENT_NAME = 18,
    CLONE_INSTRUMENT = 19,
    DEEP_CLONE_INSTRUMENT = 20,
    SWAP_INSTRUMENTS = 21,

    // Steps and patterns (50 and 51 are unassigned)
    SET_KEY_ON_TO_STEP = 32,
    SET_KEY_OFF_TO_STEP = 33,
    ERASE_STEP = 34,
    SET_INSTRUMENT_TO_STEP = 35,
    ERASE_INSTRUMENT_IN_STEP = 36,
    SET_VOLUME_TO_STEP = 37,
    ERASE_VOLUME_IN_STEP = 38,
    SET_EFFECT_ID_TO_STEP = 39,
    ERASE_EFFECT_IN_STEP = 40,
    SET_EFFECT_VALUE_TO_STEP = 41,
    ERASE_EFFECT_VALUE_IN_STEP = 42,
    INSERT_STEP = 43,
    DELETE_PREVIOUS_STEP = 44,
    PASTE_COPIED_DATA_TO_PATTERN = 45,
    ERASE_CELLS_IN_PATTERN = 46,
    PASTE_MIX_COPIED_DATA_TO_PATTERN = 47,
    TRANSPOSE_NOTE_IN_PATTERN = 48,
    CHANGE_VALUES_IN_PATTERN = 49,
    EXPAND_PATTERN = 52,
    SHRINK_PATTERN = 53,
    SET_ECHO_BUFFER_ACCESS = 54,
    INTERPOLATE_PATTERN = 55,
    REVERSE_PATTERN = 56,
    REPLACE_INSTRUMENT_IN_PATTERN = 57,
    PASTE_OVERWRITE_COPIED_DATA_TO_PATTERN = 58,
    PASTE_INSERT_COPIED_DATA_TO_PATTERN = 59,

    // Order list
    SET_PATTERN_TO_ORDER = 64,
    INSERT_ORDER_BELOW = 65,
    DELETE_ORDER = 66,
    PASTE_COPIED_DATA_TO_ORDER = 67,
    DUPLICATE_ORDER = 68,
    MOVE_ORDER = 69,
    CLONE_PATTERNS = 70,
    CLONE_ORDER = 71
};

/// An undoable edit of the module or of the instrument list.
///
/// A command holds a weak reference to what it edits and the plain coordinates it
/// was built for, saves at construction what `undo` needs, and locks its reference
/// for each `redo` and `undo`. It catches nothing: a model range check that fails
/// reaches the caller, and the command history then keeps no such command.
class AbstractCommand
{
public:
    explicit AbstractCommand(CommandId newId) : id(newId) {}
    virtual ~AbstractCommand() = default;
    AbstractCommand(const AbstractCommand&) = delete;
    AbstractCommand& operator=(const AbstractCommand&) = delete;

    /// Applies the edit; also its first run.
    virtual void redo() = 0;
    virtual void undo() = 0;
    /// Folds `other`, which has already run and arrived right after this command,
    /// into this one. True when it did; the history then drops `other`.
    virtual bool mergeWith(const AbstractCommand* other);

    CommandId getID() const { return id; }

private:
    const CommandId id;
};

/// The merge state of a command whose value the user types one character at a
/// time into one cell (an instrument number, a volume, an effect id or value, an
/// order's pattern number): the second character merges into the command of the
/// first, so the two make one undo entry.
///
/// The entry is closed from the start when it is itself a second character, and
/// becomes closed at its first merge attempt (accepted or not) and at its first
/// undo; so a value takes at most two characters, and a character typed after an
/// undo, after an edit elsewhere, or as a third character starts a new command.
class TypedEntry
{
public:
    explicit TypedEntry(bool isSecondEntry) : closed(isSecondEntry) {}

    bool isClosed() const { return closed; }
    void close() { closed = true; }

    /// The merge decision of the command that owns this entry, for the command that
    /// arrived after it: `next` is that command's entry, or null when it has another
    /// CommandId or addresses another cell. True when this entry was open and `next`
    /// is a second character; closes this entry either way.
    bool acceptSecondEntry(const TypedEntry* next)
    {
        const bool wasOpen = !closed;
        closed = true;
        return wasOpen && next && next->closed;
    }

    /// The value of two typed hexadecimal digits.
    static int foldDigit(int value, int digit) { return value * 16 + digit; }

private:
    bool closed;
};
