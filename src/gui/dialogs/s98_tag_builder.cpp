/*
 * Copies each typed text into its tag field as UTF-8; an empty text becomes an empty string, so no
 * field is left out.
 */
#include "gui/dialogs/s98_tag_builder.hpp"

S98Tag S98TagBuilder::build(const S98TagTexts& texts)
{
    S98Tag tag;
    tag.title = texts.title.toStdString();
    tag.artist = texts.artist.toStdString();
    tag.game = texts.game.toStdString();
    tag.year = texts.year.toStdString();
    tag.genre = texts.genre.toStdString();
    tag.comment = texts.comment.toStdString();
    tag.copyright = texts.copyright.toStdString();
    tag.s98by = texts.s98by.toStdString();
    tag.system = texts.system.toStdString();
    return tag;
}
