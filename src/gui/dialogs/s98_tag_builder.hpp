#pragma once

#include <QString>
#include "io/s98_tag.hpp"

/// The nine texts of an S98 tag as the user typed them, in file order.
struct S98TagTexts
{
    QString title;
    QString artist;
    QString game;
    QString year;
    QString genre;
    QString comment;
    QString copyright;
    QString s98by;
    QString system;
};

/// Builds the S98 tag values: each text's full UTF-8 encoding, with no terminator and
/// nothing trimmed.
class S98TagBuilder
{
public:
    static S98Tag build(const S98TagTexts& texts);
};
