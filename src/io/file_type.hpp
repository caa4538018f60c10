#pragma once

// The kind of file an error or a dialog is about; the values are stable because
// the error messages and dialogs map them to words.
enum class FileType : int
{
    Module = 0,
    Instrument = 1,
    Wav = 2,
    Vgm = 3,
    Bank = 4,
    S98 = 5
};
