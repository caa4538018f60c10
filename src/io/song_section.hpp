#pragma once

#include <cstdint>
#include <vector>
#include "io/bounded_reader.hpp"
#include "io/byte_buffer.hpp"

class Module;

namespace io
{
// Where a song's groove number stood in the file, so that it can be checked
// once every section (the grooves included) has been read.
struct SongGrooveReference
{
    int songNumber;
    size_t position;
};

// The SONG section: every song with its header, hidden tracks, bookmarks and
// key signatures, then per track its orders and the patterns and steps that
// hold data. Fails the save (io::FileIOError) for a value the fields cannot
// hold or the reader would refuse, songs whose patterns reading back would
// allocate beyond `stepBudget` included.
void writeSongSection(ByteBuffer& out, const Module& module, size_t stepBudget);
// Reads the section content (past its length field) into the module, with the
// conversions that files older than `version` need. A few bytes of orders or
// step records make the model allocate whole patterns; `stepBudget` is what
// the songs of the whole file may still allocate, and the song, track orders
// or pattern record that would go beyond it fails the load.
std::vector<SongGrooveReference> readSongSection(BoundedReader section, Module& module, uint32_t version,
                                                 size_t& stepBudget);
}  // namespace io
