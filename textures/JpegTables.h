// A check of an encoded JPEG's Huffman tables before it reaches a decoder.
//
// The engine's stb-based codec (and the stb_image releases after it) decode
// a scan with whatever memory its Huffman table slots hold when no DHT
// segment defined the table the scan names: depending on those leftovers
// the codec stops the process on an assertion or reads far outside its
// buffers. A DHT table with more symbols than a table holds overruns the
// codec's value array the same way. Neither is a readable JPEG (a scan must
// name tables defined before it), so such data is refused before decoding.
#pragma once

#include <cstddef>

// False when the bytes are a JPEG in which a scan uses a Huffman table that
// no earlier DHT segment defined, or in which a DHT segment holds a table
// that cannot be a Huffman table (more than 256 symbols, more codes of a
// length than fit, a class or slot out of range). True for anything else,
// including data that is not a JPEG, arithmetic-coded JPEGs and JPEGs cut
// short: those are the decoder's to judge.
bool JpegScansHaveTables(const unsigned char* data, std::size_t size);
