#pragma once

/// The chip's DT codes 0 to 7 mean 0, +1, +2, +3, 0, -1, -2, -3. These convert between
/// the raw code and the signed value shown when DT is displayed signed.
namespace fm_detune
{
/// The signed value of a raw code. A code outside 0 to 7 (possible from a pasted text)
/// is clamped first, so it never indexes past the table.
int codeToSigned(int code);
/// The raw code of a signed value -3 to +3 (clamped); 0 gives code 0, never 4.
int signedToCode(int value);
/// A DT value as a voice text may write it: -3, -2, -1 stand for the codes 7, 6, 5.
/// Everything else is returned unchanged (0 to 7 are codes, the rest is out of range).
int textValueToCode(int value);
}  // namespace fm_detune
