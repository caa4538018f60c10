#pragma once

#include <string>

// The nine UTF-8 values of an S98 tag block, in file order, without keys,
// terminators or line breaks.
struct S98Tag
{
    std::string title;
    std::string artist;
    std::string game;
    std::string year;
    std::string genre;
    std::string comment;
    std::string copyright;
    std::string s98by;
    std::string system;
};
