#pragma once
// The game street's own pictures and shapes, computed here (no image or model
// file is read):
//   road      64 x 256, RGB24, mip-mapped: dark asphalt with a fine grain, a
//             gutter along the kerb (v = 0) and a dashed centre line; one
//             repeat is 4 units of street long and the road's whole depth
//   paving    32 x 32, RGB24, mip-mapped: grey flags of one unit with darker
//             joints, a little warmer than the first scene's
//   skyline   256 x 160, RGB24, mip-mapped: the backdrop behind the houses,
//             8 units of street wide: a dusk sky from deep violet down to a
//             glowing orange horizon, and before it the dark shapes of far
//             roofs, chimneys and a church spire with a few lit windows; it
//             repeats seamlessly left to right
//   sign      256 x 128, RGBA32, mip-mapped: the day-end sign: a wooden
//             board with a dark rim reading "SHOP AHEAD" over a bold arrow
//             pointing right (ahead, the way the player walks on screen),
//             nailed to two posts; transparent around it
#include <string>

class Mesh;
class Texture2D;

// Fills the texture with the picture of that name (ContentNames: the street's
// road, paving, skyline and sign textures); false, leaving it empty, for
// any other name.
bool MakeStreetTextureImage(Texture2D& texture, const std::string& name);

// A rectangle of width (along x) by length, centred on the origin, whose
// texture coordinates run from 0 to uRepeat along x and 0 to vRepeat along
// the length (textures repeat). Flat: on the xz plane facing +y, the length
// along z (v growing with z). Upright: on the xy plane facing -z (toward a
// camera that looks along +z), the length along y (v growing upward).
void BuildFlatRectangle(Mesh& mesh, float width, float length, float uRepeat, float vRepeat);
void BuildUprightRectangle(Mesh& mesh, float width, float height, float uRepeat, float vRepeat);
