#pragma once

#include <string>

// The eleven finished GD3 strings of a VGM file, in file order. Each holds its
// bytes in the encoding the file takes, terminator included: the English texts,
// date, creator and notes as 16-bit little-endian units, the Japanese texts as
// Shift-JIS bytes.
struct GD3Tag
{
    std::string trackNameEn;
    std::string trackNameJp;
    std::string gameNameEn;
    std::string gameNameJp;
    std::string systemNameEn;
    std::string systemNameJp;
    std::string authorEn;
    std::string authorJp;
    std::string releaseDate;
    std::string creator;
    std::string notes;
};
