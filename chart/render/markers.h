// Point markers: the shape chosen by a shade number, in screen pixels.
#pragma once

// Draws the marker of the given type centred near (x, y); nothing when the
// centre lies outside clip_box, for type 0 and for negative types.
void draw_marker(int x, int y, int type);
