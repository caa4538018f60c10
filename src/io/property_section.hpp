#pragma once

#include "io/bounded_reader.hpp"
#include "io/byte_buffer.hpp"
#include "io/property_records.hpp"

class InstrumentsManager;

namespace io
{
// The INSTPROP section of the module file: every edited FM envelope, LFO and
// ADPCM sample and every used or edited sequence, each under its own number,
// grouped into one subsection per kind.
void writePropertySection(ByteBuffer& out, const InstrumentsManager& manager);
// Reads the section content (the cursor covers it, past the length field);
// every record lands at the number the file gives it.
void readPropertySection(BoundedReader section, InstrumentsManager& manager, const PropertyReadRules& rules);
}  // namespace io
