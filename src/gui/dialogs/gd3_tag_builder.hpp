#pragma once

#include <QString>
#include <string>
#include "io/gd3_tag.hpp"

/// The eleven texts of a GD3 tag as the user typed them, in file order.
struct GD3TagTexts
{
    QString trackNameEn;
    QString trackNameJp;
    QString gameNameEn;
    QString gameNameJp;
    QString systemNameEn;
    QString systemNameJp;
    QString authorEn;
    QString authorJp;
    QString releaseDate;
    QString creator;
    QString notes;  ///< line breaks as single line feeds
};

/// Builds the finished GD3 strings of a VGM file: every text, the Japanese ones too,
/// as UTF-16LE code units followed by one zero unit, which is how VGM players read
/// them. Texts are taken as they are, nothing trimmed.
class GD3TagBuilder
{
public:
    static GD3Tag build(const GD3TagTexts& texts);
    /// One finished string: the text's UTF-16 units, low byte first, then 00 00.
    static std::string encode(const QString& text);
};
