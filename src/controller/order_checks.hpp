#pragma once

class Song;

// Refusals of the order commands, made before anything changes.

/// std::out_of_range unless the song has the order.
void checkOrderExists(const Song& song, int order);
/// std::length_error when the song already has the most orders it can hold: the
/// song would add nothing, and the command would then edit an order it never made.
void checkRoomForNewOrder(const Song& song);
/// std::length_error when a track of the song has no free pattern: a new order
/// would name pattern 255 with whatever it holds, and a clone would be no copy.
void checkFreePatternOnEveryTrack(const Song& song);
