#pragma once

#include "output/byte_sink.h"

#include <cstdint>
#include <memory>
#include <string>

// The packed writer: raw header bytes, then 12-bit command words packed two to every three
// bytes, then the end mark. A PackedWriter holds its state (OutFileNo, PackPos, PackBuffer) and
// the sink its output goes to; OutFileNo is 1 while an output is open and 0 when none is.
//
// Command word, 12 bits:
//
//   11 10  9  8  7  6  5  4  3  2  1  0
//    d  d  o  o  o  c  c  c  k  k  k  k   note: octave o 0..7, channel c, key k = 4 + semitone
//    d  d  0  0  0  c  c  c  0  0  0  0   key-off on channel c
//    d  d  0  0  0  0  0  0  0  0  0  1   rest: only the delay passes
//
//   d  delay code, steps from this word's event to the next word's: 0, 1, 2, or 4 (code 3)
//   c  channel field: 0 1 2 4 5 6 for tracks 1 to 6 (3 and 7 never occur)
//   k  semitone C 0 .. B 11, so a note's key is 4..15
//
// Two words w1, w2 (w1 first) in three bytes, written in one write:
//
//   byte 0   w1 11..4    xxxxxxxx
//   byte 1   w1  3..0    xxxx----
//            w2  3..0    ----xxxx
//   byte 2   w2 11..4    xxxxxxxx
//
//   e.g. 0x184, 0x94A -> 18 4A 94
//
// PackBuffer holds that group as six upper-case hex digits: w1's three digits, w2's last
// digit, w2's first two digits. PackPos: 0 just opened, 1 buffer empty, 4 w1 held.
//
// End mark: the byte FF where the next word's high byte would stand: a lone FF after a
// complete group, or a held word completed with 0xFF0.
//
// Failures are kept, not ignored: once a step fails, every later call on that output is a
// no-op, and CloseOut() hands back the first error. No finished-looking file is left behind.

// The file name the build writes into the program's folder.
inline constexpr const char* kOutputFileName = "output.bin";

class PackedWriter {
public:
    std::int32_t OutFileNo = 0;
    std::int32_t PackPos = 0;
    std::string PackBuffer = "000000";

    // Opens a new output that becomes the file at `name` at CloseOut (output/output_file.h: an
    // older file of that name stays until then, and stays when the output fails); PackPos
    // becomes 0. An output still open is thrown away first.
    void OpenOut(const std::string& name);
    // The same onto any sink, e.g. a MemorySink in a test.
    void OpenOut(std::unique_ptr<ByteSink> sink);

    // Writes one raw byte: the low 8 bits of `value` (so 256 gives 00 and -1 gives FF).
    // Leaves PackPos and PackBuffer alone.
    void WriteOutByte(std::int32_t value);

    // Takes one command word; only its low 12 bits count (-1 is 0xFFF). The first word after
    // OpenOut is the caller's lead-in and never reaches the file.
    void WriteOut(std::int32_t word);

    // Writes the end mark and makes the file final; OutFileNo becomes 0. Returns the first
    // failure of this output (failed() false when the file is complete). With nothing open:
    // EBADF.
    OutError CloseOut();

    // For the main window closing, or a build given up: an output still open is dropped
    // without its end mark, so a build cut short leaves no file. OutFileNo becomes 0.
    void CloseOutOnUnload();

private:
    std::unique_ptr<ByteSink> m_sink;
};
