/*
 * Maps a View-menu command id to its turn by a linear search of a fixed table. The pointer it
 * returns points into that static table and stays valid for the whole run.
 */
#include "commands/GeometryTurns.h"
#include "commands/CommandIds.h"

namespace {

// Only the two quarter turns mark swapsSides, because only they exchange width and height. A half
// turn or a mirror keeps the field's shape.
const GeometryTurn kTurns[] = {
    {kCmdRotate90DegLeft, &DoubleField::Rotate90Left, &ByteField::Rotate90Left, true},
    {kCmdRotate90DegRight, &DoubleField::Rotate90Right, &ByteField::Rotate90Right, true},
    {kCmdRotate180Deg, &DoubleField::Rotate180, &ByteField::Rotate180, false},
    {kCmdMirrorHorizontal, &DoubleField::MirrorHorizontal, &ByteField::MirrorHorizontal, false},
    {kCmdMirrorVertical, &DoubleField::MirrorVertical, &ByteField::MirrorVertical, false},
};

}  // namespace

const GeometryTurn* FindGeometryTurn(int commandId) {
  for (const GeometryTurn& turn : kTurns)
    if (turn.commandId == commandId) return &turn;
  // Any id missing from the table, such as an FFT command, gives null, so callers must check the
  // result before dereferencing it.
  return nullptr;
}
