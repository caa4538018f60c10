/*
 * Turns typed texts into GD3 byte strings: build passes each field through encode, which writes
 * two bytes per UTF-16 unit and closes with two zero bytes, so an empty text still yields a
 * terminator.
 */
#include "gui/dialogs/gd3_tag_builder.hpp"

GD3Tag GD3TagBuilder::build(const GD3TagTexts& texts)
{
    GD3Tag tag;
    tag.trackNameEn = encode(texts.trackNameEn);
    tag.trackNameJp = encode(texts.trackNameJp);
    tag.gameNameEn = encode(texts.gameNameEn);
    tag.gameNameJp = encode(texts.gameNameJp);
    tag.systemNameEn = encode(texts.systemNameEn);
    tag.systemNameJp = encode(texts.systemNameJp);
    tag.authorEn = encode(texts.authorEn);
    tag.authorJp = encode(texts.authorJp);
    tag.releaseDate = encode(texts.releaseDate);
    tag.creator = encode(texts.creator);
    tag.notes = encode(texts.notes);
    return tag;
}

std::string GD3TagBuilder::encode(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()) * 2 + 2);
    for (QChar unit : text) {
        const char16_t code = unit.unicode();
        // U+3042 becomes 42 30; a character stored as a surrogate pair takes four bytes.
        bytes += static_cast<char>(code & 0xFF);
        bytes += static_cast<char>(code >> 8);
    }
    bytes.append(2, '\0');
    return bytes;
}
