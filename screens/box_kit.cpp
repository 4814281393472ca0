/*
 * Prints boxes and text runs left to right from one cursor placement per row, so the colour in
 * force carries on from piece to piece and row to row. Box's row methods all finish in endRow.
 */
#include "screens/box_kit.h"

namespace qa::boxkit {

void printPieces(Console& con, Pieces pieces, Look look) {
  for (const Piece& piece : pieces) {
    if (look.colour && piece.color != kKeep) con.color(piece.color);
    con.print(piece.text);
  }
}

std::string words(Pieces pieces) {
  std::string text;
  for (const Piece& piece : pieces) text += piece.text;
  // Resolves to the string_view overload, not to this function again; blanks between pieces
  // survive.
  return words(text);
}

void shadowRow(Console& con, int row, int col, int width) {
  con.locate(row, col);
  con.printLine(shadow(width));
}

void drawLines(Console& con, std::span<const Corners> lines) {
  for (const Corners& l : lines) con.line(l.x1, l.y1, l.x2, l.y2);
}

void Box::edge(int row, const Edge& edge, int shadow) const {
  con_.locate(row, col_);
  con_.print(Console::chr(edge.left));
  con_.print(Console::repeat(inside_, edge.rule));
  con_.print(Console::chr(edge.right));
  endRow(shadow);
}

void Box::row(int row, Pieces pieces, int shadow) const {
  con_.locate(row, col_);
  con_.print(Console::chr(kWall));
  printPieces(con_, pieces, look_);
  // Without this the right wall, and the next row's left wall, would take the last piece's colour.
  if (look_.colour && look_.boxColor != kKeep) con_.color(look_.boxColor);
  con_.print(Console::chr(kWall));
  endRow(shadow);
}

void Box::blankRow(int row, int shadow) const {
  con_.locate(row, col_);
  con_.print(Console::chr(kWall));
  con_.spaces(inside_);
  con_.print(Console::chr(kWall));
  endRow(shadow);
}

// The parameter hides the function shadow, hence the qualified call.
void Box::endRow(int shadow) const { con_.printLine(boxkit::shadow(shadow)); }

}  // namespace qa::boxkit
