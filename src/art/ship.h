#pragma once
// The parametric ship generator: one description (hull, wings, colours, cockpit, engines,
// decals) gives a shaded, outlined, top-down sprite with the nose pointing up. Shop skins are
// parameter sets; nothing is drawn by hand.
#include <cstdint>

#include "art/color.h"
#include "art/geometry.h"
#include "art/library.h"

namespace art {

class Canvas;

enum class HullStyle {
  Dart,    // pointed nose, shoulders forward, tapering tail
  Needle,  // long and slim
  Wide,    // blunt, broad body
  Round,   // oval pod
  Block,   // boxy, nearly straight sides and a chamfered nose
};

enum class WingStyle {
  Swept,    // trapezoid swept back
  Delta,    // big triangle reaching the tail
  Forward,  // tips ahead of the roots
  Twin,     // small canards ahead of a main wing
  Stub,     // short straight plates with pods at the tips
};

enum class CockpitStyle { Bubble, Long, Visor, None };

enum class Decal {
  None,
  Stripe,       // one band down the hull's middle
  TwinStripes,  // two thin bands either side of the middle
  Chevron,      // a V across the wings
  Tips,         // painted wing tips
  Candy,        // diagonal bands across the hull, like a candy cane
  Facets,       // cut-gem facets over hull and wings, alternately catching the light
  Belt,         // a dark belt with a gold buckle across the middle
};

// A character piece on the hull, for skins with a personality.
enum class Topper {
  None,
  Comb,    // a beak at the nose and a red crest behind it (a chicken)
  Horns,   // two curved horns from the shoulders
  Pompom,  // a red cap over the nose, a fur brim and a white bobble (a festive hat)
};

// Unit space: the ship fits in [-1, 1] x [-1, 1] with y down (the nose is at negative y).
struct ShipDesign {
  HullStyle hull = HullStyle::Dart;
  float hullLength = 1.0f;     // 0.7..1.1: how far forward the nose reaches
  float hullWidth = 0.24f;     // half width at the widest, 0.14..0.34
  float noseSharpness = 0.6f;  // 0 blunt .. 1 needle

  WingStyle wings = WingStyle::Swept;
  float wingSpan = 0.86f;   // half span, 0.5..0.95
  float wingSweep = 0.55f;  // 0 straight .. 1 strongly swept back
  float wingChord = 0.42f;  // depth at the root, 0.25..0.6
  float wingY = 0.12f;      // centre of the wing root along the hull, -0.3..0.35
  bool tailFins = true;

  Color primary = Color::Hex(0xEEF2F8);     // hull
  Color secondary = Color::Hex(0x2F6BFF);   // wings, fins, canopy frame
  Color accent = Color::Hex(0xFF8A1F);      // decals, lights, nozzle rims
  Color cockpit = Color::Hex(0x3FD2FF);     // canopy glass
  Color engineGlow = Color::Hex(0x4FC3FF);  // flames
  Color outline = Color::Hex(0x141A33);

  CockpitStyle cockpitStyle = CockpitStyle::Bubble;
  float cockpitSize = 1.0f;  // 0.6..1.4
  int cockpits = 1;          // 1..3 canopies side by side
  int engines = 2;           // 1..3
  float engineSize = 1.0f;   // 0.7..1.4
  bool flames = true;

  Decal decal = Decal::Stripe;
  bool wingtipLights = true;
  bool panelLines = true;
  float outlineWidth = 1.0f;  // relative, 0 for none
  Topper topper = Topper::None;
  float shine = 1.0f;  // specular strength: 0 matte .. 1.6 polished metal
  // For a variant of a family (which differs from the others by its colours alone): below, the
  // keel plate's colour from the hull's (0) to the wings' (1), towards whichever shows less of
  // the ship from below, and the hull's colour on the wings' access panels. -1: neither.
  float keelWingShare = -1;
  // The same ship seen from below: darker hull, belly plates, vents and seams instead of the
  // canopy and the decals.
  bool underside = false;
};

// The default player ship.
ShipDesign DefaultShip();
// A plausible, well-formed design picked from `seed` (shapes, proportions and a colour
// family), for quickly trying parameter ranges.
ShipDesign RandomShip(std::uint32_t seed);

// Paints the ship centred in `area` (its shorter side sets the scale).
void PaintShip(Canvas& canvas, const ShipDesign& design, const Rect& area);
// A square sprite with a transparent background.
Image MakeShip(const ShipDesign& design, int size = 256);

}  // namespace art
