#pragma once

#include "fm_patch.h"

#include <string>
#include <string_view>

// A patch as one line of text, for song files; every field by its short name:
//
//   ALG 4 FB 1 AMS 0 FMS 0 L 1 R 1 OP1 0 14 40 1 31 14 6 6 6 0 0 OP2 ... OP3 ... OP4 ... NAME Piano
//
// Each OPn holds DT MUL TL RS AR D1R D2R SL RR SSG-EG AM; NAME runs to the end of the line
// (after one space; nothing for an empty name). Single spaces, decimal numbers: there is one
// way to write a patch, so a line that reads writes back byte for byte.
std::string PatchToText(const FmPatch& patch);

// The same fields one a line, each named as the line names it and operator fields after their
// operator ("OP2 TL 6"), NAME last:
//
//   ALG 4
//   ...
//   OP1 DT 0
//   ...
//   NAME Piano
std::string PatchToLines(const FmPatch& patch);

struct PatchTextRead {
    bool ok = false;
    FmPatch patch;
    std::string error; // e.g. "OP2 TL 130 is outside 0-127"
};

PatchTextRead PatchFromText(std::string_view text);
