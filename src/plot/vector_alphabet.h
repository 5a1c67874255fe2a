// The stroke tables of the vector alphabet (vector_alphabet.cpp).
#pragma once

#include <vector>

namespace plot {

// One stroke of a glyph, in units of the text height: a pen-up move or a draw
// to (v[0], v[1]), or an arc about (v[0], v[1]) with radii v[2], v[3] from
// v[4] to v[5] degrees in steps of v[6].
struct GlyphOp {
    enum Kind : unsigned char { Move, Draw, Arc } kind;
    float v[7];
};
using Glyph = std::vector<GlyphOp>;

// The Latin glyph of a character code, nullptr for a code without one (the
// blank has an empty glyph).
const Glyph* findLatinGlyph(unsigned char code);
// The Greek letters drawn with their own strokes, keyed by a Latin letter;
// nullptr for the rest.
const Glyph* findGreekGlyph(unsigned char key);
// The Latin capital that draws a Greek capital (A Alpha, C Chi as X, R Rho as
// P, ...), or 0.
unsigned char greekLatinCapital(unsigned char key);

}  // namespace plot
