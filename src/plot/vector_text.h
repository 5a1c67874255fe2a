// Stroked vector text: labels that scale with the plot, turn with any angle
// and print the same on the screen and on paper.
//
// Glyphs are drawn in units of the height h from the character's origin (the
// left end of its baseline): the cell spans x 0 .. 0.5 and the origin advances
// 0.75 h per character; digits and capitals reach 1, Latin lower case 0.75
// with ascenders to 1 and descenders to -0.25, Greek lower case 0.65 with
// descenders to -0.125; brackets run from -0.125 to 1.125.
//
// Escapes in a text: "$" turns a subscript on and off, character 156 a
// superscript (both at 0.8 h, lowered 0.4 h or raised 0.6 h), and "|" makes
// the next character a Greek letter ("2|q" is 2-theta). "@" draws the degree
// sign; a character without a glyph draws the underscore.
#pragma once

#include <string>

namespace plot {

inline constexpr char kSubscriptMark = '$';
inline constexpr char kSuperscriptMark = '\x9c';  // character 156
inline constexpr char kGreekMark = '|';

// Draws the text (trailing blanks cut) placed by the anchor (see
// plot_device.h) at (x, y) cm, capital height `height` (0 or less: the
// default PLOTSYMHEIGHT), turned by angle degrees, in PLOTTEXTCOLOUR (the pen
// is switched only when its colour differs, and restored after). The pen is
// left where the last stroke ended. Returns the anchor used.
int PlotVectorText(float x, float y, const std::string& text, float height, float angle, int anchor);

// One Latin glyph with its origin at (x, y); (x, y) becomes the origin of
// the next character, 0.75 height further along the angle.
void DrawVectorGlyph(float& x, float& y, float height, float angle, char ch);
// The same for the Greek letter selected by a Latin letter (q theta,
// g gamma, F Phi, ...).
void DrawVectorGreekGlyph(float& x, float& y, float height, float angle, char ch);
// A move (pen above 2) or draw to the glyph point (gx, gy), already scaled by
// the height, turned by the angle of sine s and cosine c about (x0, y0).
void PlotGlyphPoint(float x0, float y0, float gx, float gy, float s, float c, int pen);

}  // namespace plot
