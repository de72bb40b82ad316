#pragma once
// The shop at the end of each day (GameShop.cpp): a wooden board in six
// columns that the player's script puts beside the player when a day ends,
// and lowers out of sight below the street otherwise.
//
// Under the board, turned to face the street camera (its own x runs to the
// screen's right):
//   - the fourteen entries, tagged as shop items and named by their row's
//     prefix and level (the default weapon at levels 1 and 2, weapons B to E
//     at 0 to 2), each in its row's column, resting at local y -4 (below the
//     screen) until the script shows it at 0; each eases back from a pop
//     (ScalePulse) and holds a card (the weapon's picture, a cart for a
//     purchase or the pips of the level it brings) and the button of that
//     step below it: the price on a plate, and a box collider over the whole
//     card named after the button;
//   - the health column in the sixth column, untagged and always shown,
//     holding the refill's button the same way;
//   - the six row icons above the columns.
// Everything shown lies between local y 0.1 and 2.1, inside the band of
// the screen that shop touches use once the board stands at its place and
// the camera over it.
class ContentFile;
class SceneAssets;
namespace Vorlan
{
class Component;
}

// Makes the board, a root of file's scene at local y -10, its assets made
// through assets, and sets the player script's shopBoard and shopIcon1-6.
void AddGameShop(ContentFile& file, SceneAssets& assets, Vorlan::Component& playerScript);
