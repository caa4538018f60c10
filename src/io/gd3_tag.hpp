#pragma once

#include <string>

// The eleven finished GD3 strings of a VGM file, in file order. Each holds its
// text as UTF-16LE code units, the Japanese ones too, terminator included.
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
