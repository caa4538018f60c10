#pragma once

// The kind of file an error or a dialog is about; the values are stable because
// the error messages and dialogs map them to words.
enum class FileType : int
{
    MODULE = 0,
    INSTRUMENT = 1,
    WAV = 2,
    VGM = 3,
    BANK = 4,
    S98 = 5
};
