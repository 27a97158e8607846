#include "commands/GeometryTurns.h"

namespace {

const GeometryTurn kTurns[] = {
    {3310, &DoubleField::Rotate90Left, &ByteField::Rotate90Left, true},
    {3320, &DoubleField::Rotate90Right, &ByteField::Rotate90Right, true},
    {3330, &DoubleField::Rotate180, &ByteField::Rotate180, false},
    {3410, &DoubleField::MirrorHorizontal, &ByteField::MirrorHorizontal, false},
    {3420, &DoubleField::MirrorVertical, &ByteField::MirrorVertical, false},
};

}  // namespace

const GeometryTurn* FindGeometryTurn(int commandId) {
  for (const GeometryTurn& turn : kTurns)
    if (turn.commandId == commandId) return &turn;
  return nullptr;
}
