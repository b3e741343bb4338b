// Ship skins: a silhouette per family, colours per variant. Coin families are named by colour
// codes: B blue, BL black, O orange, Y yellow, P pink; the first colour is the hull, the second
// the wings.
#include "art/skins.h"

#include <cstdint>

#include "art/builtin.h"

namespace art {
namespace {

// Builds the table of ship designs that can be looked up by name or turned into pictures. A coin
// skin takes its shape from FamilyShape; Colour then splits its code with Letters, fetches a
// Palette per letter and writes colour fields alone, leaving the shape as it was. The other skins,
// apart from Default, start from a Look that Styled turns into a design, and adjust some fields
// before being stored. BuildSkins runs once, behind ShipSkins; FindShipSkin and AddSkinPictures
// both read that one constant list, so indices and pointers into it stay good.
struct Palette {
  Color main, glass, glow;
};

// Matches the whole letter exactly. Blue is the fallback as well as the entry for "B", so a letter
// that is not listed gives a blue ship, not an error.
Palette PaletteOf(const std::string& letter) {
  if (letter == "BL") return {Color::Hex(0x18191D), Color::Hex(0xFF6A3D), Color::Hex(0xFF7A45)};
  // Orange deep and yellow light, so the two differ in brightness as well as hue: to eyes that
  // do not tell red from green they are dark and light, not one colour.
  if (letter == "O") return {Color::Hex(0xA82A08), Color::Hex(0x45D8FF), Color::Hex(0xFF5A1A)};
  if (letter == "Y") return {Color::Hex(0xFFF6A0), Color::Hex(0x3FA8FF), Color::Hex(0xFFF8C0)};
  if (letter == "P") return {Color::Hex(0xFF66B3), Color::Hex(0x7CF2FF), Color::Hex(0xFF8AD0)};
  return {Color::Hex(0x2F74FF), Color::Hex(0x7CF2FF), Color::Hex(0x4FC3FF)};  // B
}

// "BLY" -> {"BL", "Y"}; "BO" -> {"B", "O"}.
std::vector<std::string> Letters(const std::string& code) {
  std::vector<std::string> out;
  for (size_t i = 0; i < code.size();) {
    // "BL" has to be tried before a single letter, or black would be read as blue followed by an
    // "L". At the last character compare sees just what is left, so the final "B" of "OB" does not
    // match and counts as one letter.
    const size_t n = code.compare(i, 2, "BL") == 0 ? 2 : 1;
    out.push_back(code.substr(i, n));
    i += n;
  }
  return out;
}

// `trimInSecond`: the trim takes the second colour, for shapes whose wings are too small to
// tell variants apart by them alone.
void Colour(ShipDesign& d, const std::string& code, bool trimInSecond) {
  // An empty code gives no letters, and at(0) below then throws std::out_of_range. With a single
  // letter, b falls back to the same palette as a, so the code after it can use both without
  // checking.
  const auto letters = Letters(code);
  const Palette a = PaletteOf(letters.at(0)),
                b = PaletteOf(letters.size() > 1 ? letters[1] : letters[0]);
  d.primary = a.main;
  // One colour twice: wings a deeper shade of the hull, so the ship is not a flat blob.
  const bool same = letters.size() < 2 || letters[0] == letters[1];
  // For "BB" the wings are the hull's blue darkened by 0.38 and the trim is that blue lightened by
  // 0.55, whatever trimInSecond says. For "BO" the wings are plain orange, 0xA82A08, and the trim
  // is the blue lightened by 0.35.
  d.secondary = same ? a.main.Darker(0.38f) : b.main;
  // Two colours: the trim takes the second too, so variants that share a hull differ over more
  // of the ship than the wings.
  // A black hull takes its trim in the second colour too: pinstripes, not grey on black.
  d.accent = same                                 ? a.main.Lighter(0.55f)
             : trimInSecond || letters[0] == "BL" ? b.main.Lighter(0.2f)
                                                  : a.main.Lighter(0.35f);
  // A black hull wears a visor in its second colour's glow: black-and-orange is not
  // blue-and-orange with the lights off.
  d.cockpit = letters[0] == "BL" ? b.glow : a.glass;
  // The flames follow the second colour for any hull: "BO" burns 0xFF5A1A and "OB" burns 0x4FC3FF.
  // This helps tell apart two skins of one shape with the colours swapped.
  d.engineGlow = b.glow;
  // Black has a fixed outline, darker than its hull colour 0x18191D; the other hulls derive
  // theirs, so it keeps a tint of the hull.
  d.outline = letters[0] == "BL" ? Color::Hex(0x07080C) : a.main.Darker(0.82f);
}

// Fields other than hull and wings keep the defaults from ShipDesign, so changing a default there
// also changes the skins that do not set that field.
ShipDesign Base(HullStyle hull, WingStyle wings) {
  ShipDesign d;
  d.hull = hull;
  d.wings = wings;
  return d;
}

// The twelve coin-family silhouettes.
ShipDesign FamilyShape(const std::string& family) {
  // The name picks the branch by exact match, and each branch replaces d with a fresh Base, so a
  // family lists just what differs from the defaults. Etanon, for instance, leaves the half width
  // at 0.24, two engines and a bubble canopy. The colours set here are still the defaults and are
  // overwritten by Colour.
  ShipDesign d;
  if (family == "Third Eye") {
    d = Base(HullStyle::Round, WingStyle::Stub);
    d.hullWidth = 0.3f, d.hullLength = 0.85f, d.wingSpan = 0.78f, d.wingChord = 0.34f;
    d.wingY = 0.05f, d.engines = 1, d.engineSize = 1.3f, d.cockpitSize = 1.35f;
    d.tailFins = false, d.decal = Decal::None;
  } else if (family == "Etanon") {
    d = Base(HullStyle::Dart, WingStyle::Swept);
    d.wingSpan = 0.9f, d.wingSweep = 0.7f, d.wingChord = 0.46f, d.decal = Decal::Chevron;
  } else if (family == "Cometer") {
    d = Base(HullStyle::Needle, WingStyle::Delta);
    d.hullLength = 1.08f, d.wingSpan = 0.7f, d.wingChord = 0.6f, d.wingY = 0.18f;
    d.engines = 1, d.engineSize = 1.35f, d.tailFins = false, d.cockpitStyle = CockpitStyle::Long;
  } else if (family == "Three Eyed") {
    d = Base(HullStyle::Wide, WingStyle::Twin);
    d.hullWidth = 0.3f, d.wingSpan = 0.86f, d.wingSweep = 0.4f, d.engines = 3, d.cockpits = 3;
    d.cockpitSize = 0.9f, d.decal = Decal::Tips;
  } else if (family == "Smileshark") {
    d = Base(HullStyle::Dart, WingStyle::Forward);
    d.hullWidth = 0.28f, d.noseSharpness = 0.3f, d.wingSpan = 0.8f, d.wingSweep = 0.6f;
    d.wingY = 0.2f, d.cockpitStyle = CockpitStyle::Visor, d.decal = Decal::Stripe;
  } else if (family == "Fatty") {
    d = Base(HullStyle::Round, WingStyle::Swept);
    d.hullWidth = 0.36f, d.hullLength = 0.8f, d.wingSpan = 0.6f, d.wingSweep = 0.3f;
    d.wingChord = 0.5f, d.engines = 2, d.engineSize = 1.35f, d.cockpitSize = 1.2f;
    d.decal = Decal::TwinStripes;
  } else if (family == "Sad Shark") {
    d = Base(HullStyle::Needle, WingStyle::Forward);
    d.hullWidth = 0.26f, d.wingSpan = 0.92f, d.wingSweep = 0.95f, d.wingChord = 0.36f;
    d.wingY = 0.25f, d.cockpitStyle = CockpitStyle::Visor, d.decal = Decal::Tips;
  } else if (family == "Rocketer") {
    d = Base(HullStyle::Needle, WingStyle::Swept);
    d.hullLength = 1.1f, d.hullWidth = 0.3f, d.wingSpan = 0.55f, d.wingSweep = 0.9f;
    d.wingChord = 0.34f, d.wingY = 0.32f, d.engines = 3, d.engineSize = 1.2f;
    d.decal = Decal::Stripe, d.cockpitStyle = CockpitStyle::Long;
  } else if (family == "Longevive") {
    d = Base(HullStyle::Needle, WingStyle::Twin);
    d.hullLength = 1.1f, d.wingSpan = 0.95f, d.wingSweep = 0.5f, d.wingChord = 0.3f;
    d.wingY = 0.22f, d.tailFins = false, d.decal = Decal::TwinStripes;
  } else if (family == "Tanubo") {
    d = Base(HullStyle::Wide, WingStyle::Delta);
    d.hullWidth = 0.26f, d.wingSpan = 0.88f, d.wingChord = 0.55f, d.wingY = 0.1f;
    d.cockpitStyle = CockpitStyle::Bubble, d.cockpitSize = 0.8f, d.decal = Decal::Chevron;
  } else if (family == "Ordax") {
    d = Base(HullStyle::Block, WingStyle::Swept);
    d.hullWidth = 0.25f, d.wingSpan = 0.94f, d.wingSweep = 0.25f, d.wingChord = 0.38f;
    d.wingY = 0.08f, d.engines = 3, d.engineSize = 0.9f, d.cockpitStyle = CockpitStyle::Visor;
    d.decal = Decal::Stripe;
  } else {  // Bombu
    // The last branch has no test of its own: a family name that matches none of those above also
    // gets this shape. A new family in the table of BuildSkins therefore needs its own branch,
    // spelled the same way.
    d = Base(HullStyle::Round, WingStyle::Delta);
    d.hullWidth = 0.34f, d.hullLength = 0.72f, d.wingSpan = 0.62f, d.wingChord = 0.45f;
    d.wingY = 0.2f, d.engines = 1, d.engineSize = 1.4f, d.tailFins = true;
    d.cockpitStyle = CockpitStyle::Bubble, d.cockpitSize = 0.75f, d.decal = Decal::TwinStripes;
  }
  return d;
}

// Filled by position in the skins below. The five colours share one type, so the compiler cannot
// notice two of them swapped; keep the order hull, wings, trim, glass, flames.
struct Look {
  HullStyle hull;
  WingStyle wings;
  std::uint32_t primary, secondary, accent, glass, glow;
};

ShipDesign Styled(const Look& k) {
  ShipDesign d = Base(k.hull, k.wings);
  d.primary = Color::Hex(k.primary);
  d.secondary = Color::Hex(k.secondary);
  d.accent = Color::Hex(k.accent);
  d.cockpit = Color::Hex(k.glass);
  d.engineGlow = Color::Hex(k.glow);
  // The outline is worked out from the primary colour at this moment. Code that changes primary
  // afterwards has to set the outline too, as pair does.
  d.outline = Mix(d.primary, Color::Hex(0x0B0E1C), 0.85f);
  return d;
}

// The order of the list is the order in which its pictures are registered, with "Default" first.
// Names must be unique, because FindShipSkin stops at the first match. The table adds 12 families
// of 4 codes, so 48 skins, and the hand-tuned ones follow.
std::vector<ShipSkin> BuildSkins() {
  std::vector<ShipSkin> out;
  out.push_back({"Default", "Default", DefaultShip()});

  struct Family {
    const char* name;
    // The loop below reads all four entries. A family with fewer codes would leave null pointers
    // here, and making a std::string from one is undefined behaviour.
    const char* codes[4];
  };
  const Family families[] = {
      {"Third Eye", {"BB", "BO", "OB", "YP"}},   {"Etanon", {"BB", "BO", "BY", "PY"}},
      {"Cometer", {"BP", "BY", "OY", "PB"}},     {"Three Eyed", {"BY", "BO", "PB", "YB"}},
      {"Smileshark", {"BY", "BO", "BLY", "PB"}}, {"Fatty", {"BB", "OP", "PB", "YB"}},
      {"Sad Shark", {"BB", "BO", "OB", "PY"}},   {"Rocketer", {"BO", "BB", "BLO", "YO"}},
      {"Longevive", {"BB", "BLO", "BO", "YO"}},  {"Tanubo", {"BP", "BB", "OY", "YP"}},
      {"Ordax", {"BO", "BY", "PB", "YB"}},       {"Bombu", {"BB", "BO", "OB", "PP"}},
  };
  for (const Family& f : families) {
    for (const char* code : f.codes) {
      // The shape is built anew for each code, so nothing set for one variant carries over to the
      // next.
      ShipDesign d = FamilyShape(f.name);
      const std::string name = f.name;
      // The flag matters just for codes of two different colours without a black hull. "Three Eyed
      // BY" gets a trim from the yellow 0xFFF6A0 instead of the blue, while "Bombu BB" comes out
      // the same either way.
      Colour(d, code, name == "Three Eyed" || name == "Bombu");
      // A thin hull between wide wings shows its own colour below.
      d.keelWingShare = name == "Longevive"    ? 0.f
                        : name == "Etanon"     ? 0.6f
                        : name == "Smileshark" ? 0.8f
                                               : 1.f;
      // The stored name joins family and code with one space, as in "Third Eye BO". Lookups need
      // that exact spelling.
      out.push_back({std::string(f.name) + " " + code, f.name, d});
    }
  }

  // Takes the design by value, so the caller's copy can be reused, as pair does for its two
  // variants. Skins added this way leave keelWingShare at -1, so the underside treatment for
  // colour variants stays off for them.
  auto add = [&](const std::string& name, const std::string& family, ShipDesign d) {
    out.push_back({name, family, d});
  };
  {
    ShipDesign d = Styled(
        {HullStyle::Dart, WingStyle::Swept, 0xE9D8B4, 0x2A9D8F, 0xE76F51, 0x8FE3FF, 0x6FD3FF});
    d.wingSweep = 0.4f, d.decal = Decal::Stripe;
    add("Traveller Skin", "Traveller", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Wide, WingStyle::Stub, 0xD9C6A5, 0x6A994E, 0xBC4749, 0xFFE08A, 0xFFB703});
    d.decal = Decal::Tips, d.engines = 2;
    add("Patchery Skin", "Patchery", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Needle, WingStyle::Forward, 0xF5F3EE, 0xD62839, 0xD62839, 0x2B2D42, 0xFF5A5F});
    d.decal = Decal::Stripe, d.wingSweep = 0.5f;
    add("Onomoto Skin", "Onomoto", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Dart, WingStyle::Delta, 0x7B2FF7, 0xB8F23A, 0xF1F7FF, 0xC8FFF4, 0xB8F23A});
    d.decal = Decal::Chevron, d.wingSpan = 0.8f;
    add("Brisolt Skin", "Brisolt", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Block, WingStyle::Swept, 0x50545E, 0x3A3D45, 0x8E949E, 0x5B6B7A, 0xA7B6C8});
    // A shine of 0 is the matte end of the range, so this ship has no specular highlight; with
    // lights and decal off as well, the greys are left plain.
    d.shine = 0, d.wingtipLights = false, d.decal = Decal::None, d.wingSweep = 0.6f;
    add("Matte Skin", "Matte", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Round, WingStyle::Twin, 0xE03FD8, 0x22D3EE, 0xFFF35C, 0xFFF35C, 0x22D3EE});
    d.decal = Decal::Tips, d.cockpitSize = 1.2f;
    add("Guess Skin", "Guess", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Dart, WingStyle::Swept, 0xF4C542, 0xC98B1E, 0xFFF4C2, 0xFFE9A8, 0xFFD36B});
    d.shine = 1.6f, d.decal = Decal::TwinStripes, d.wingSpan = 0.92f, d.engines = 3;
    // Replaces the outline Styled mixed from the hull with a dark brown. It has to come after
    // Styled, which would otherwise overwrite it.
    d.outline = Color::Hex(0x3A2306);
    add("Gold Skin", "Gold", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Needle, WingStyle::Delta, 0xF2F7FF, 0x1F2A44, 0x00F0FF, 0x00F0FF, 0x00E5FF});
    d.decal = Decal::TwinStripes, d.hullLength = 1.1f, d.shine = 1.3f;
    add("Future Skin", "Future", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Wide, WingStyle::Forward, 0xC9C2D6, 0x9FB4C7, 0xE8B4B8, 0xBFD7EA, 0xD7E3FC});
    d.shine = 0.4f, d.decal = Decal::Stripe;
    add("Faded Skin", "Faded", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Round, WingStyle::Delta, 0xFCD116, 0xD52B1E, 0xD52B1E, 0x66D9FF, 0xFFB347});
    d.decal = Decal::TwinStripes, d.engines = 2, d.wingSpan = 0.85f, d.wingY = 0.05f;
    add("Comunitat Skin", "Comunitat", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Block, WingStyle::Forward, 0xF4FFF6, 0x2DBE60, 0x0B6E4F, 0x9BF6FF, 0x5CFF9D});
    d.decal = Decal::Chevron, d.wingSweep = 0.7f, d.wingSpan = 0.9f;
    add("Aprova Skin", "Aprova", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Needle, WingStyle::Stub, 0x126E82, 0x51267D, 0xE0AAFF, 0xE0AAFF, 0xC77DFF});
    d.decal = Decal::Tips, d.engines = 2, d.wingSpan = 0.84f, d.wingY = 0.22f;
    add("Quelm Skin", "Quelm", d);
  }

  // Specials. The Blue and Black pairs share a shape.
  {
    ShipDesign d = Styled(
        {HullStyle::Wide, WingStyle::Stub, 0xE63946, 0x1D1D24, 0xF8F9FA, 0x9AD1FF, 0xFF9F1C});
    d.hullLength = 1.05f, d.hullWidth = 0.3f, d.wingSpan = 0.7f, d.decal = Decal::TwinStripes;
    d.shine = 1.4f, d.cockpitStyle = CockpitStyle::Long, d.tailFins = false;
    add("Roadster", "Roadster", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Dart, WingStyle::Forward, 0x17141C, 0x8B0A1E, 0xFF1F3D, 0xFF1F3D, 0xFF2A2A});
    // Nose and sweep both sit at the top of their 0 to 1 ranges, giving a needle nose and the
    // strongest sweep.
    d.noseSharpness = 1, d.wingSweep = 1, d.wingSpan = 0.95f, d.decal = Decal::Chevron;
    d.cockpitStyle = CockpitStyle::Visor, d.outline = Color::Hex(0x050307);
    add("Villain", "Villain", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Round, WingStyle::Twin, 0x8E44AD, 0x5B2C6F, 0x7DFF6A, 0x7DFF6A, 0x9DFF7A});
    d.hullWidth = 0.33f, d.cockpitSize = 1.4f, d.engines = 1, d.decal = Decal::Tips;
    add("Potion", "Potion", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Round, WingStyle::Stub, 0xA6D63A, 0xF2C230, 0x2B2B2B, 0x1E1E1E, 0xC6FF5C});
    d.hullWidth = 0.32f, d.hullLength = 0.8f, d.cockpits = 2, d.cockpitSize = 0.9f;
    d.wingSpan = 0.66f, d.decal = Decal::TwinStripes, d.engines = 2, d.tailFins = false;
    add("Buggy", "Buggy", d);
  }
  // Makes two skins from one design. Hull, wing and outline colours are replaced, while shape,
  // trim, glass, flames and topper are shared, so an edit to d changes both. They are named "Blue
  // " and "Black " plus the family and carry the same family string.
  auto pair = [&](const char* family, ShipDesign d) {
    ShipDesign blue = d, black = d;
    blue.primary = Color::Hex(0x2F74FF);
    blue.secondary = Color::Hex(0x1A3E99);
    blue.outline = Color::Hex(0x08122E);
    black.primary = Color::Hex(0x2B2E37);
    black.secondary = Color::Hex(0x15161B);
    black.outline = Color::Hex(0x040406);
    add(std::string("Blue ") + family, family, blue);
    add(std::string("Black ") + family, family, black);
  };
  {
    // The two zeros are the hull and wing colours and reach no skin: pair sets both, along with
    // the outline Styled mixed from them. The three colours after them are kept by both variants.
    ShipDesign d = Styled({HullStyle::Block, WingStyle::Stub, 0, 0, 0xFFB020, 0x9EF0FF, 0x8FD8FF});
    d.hullWidth = 0.3f, d.wingSpan = 0.85f, d.wingChord = 0.5f, d.engines = 2;
    d.engineSize = 1.25f, d.decal = Decal::Tips, d.cockpitStyle = CockpitStyle::Visor;
    pair("Inflexible", d);
  }
  {
    ShipDesign d = Styled({HullStyle::Wide, WingStyle::Swept, 0, 0, 0xF5F5F5, 0xFFE066, 0xFFD166});
    d.noseSharpness = 0.2f, d.wingSweep = 0.35f, d.wingSpan = 0.8f, d.decal = Decal::Stripe;
    pair("Badger", d);
  }
  {
    ShipDesign d =
        Styled({HullStyle::Needle, WingStyle::Forward, 0, 0, 0x4DE1C1, 0x4DE1C1, 0x6FFFE0});
    d.hullWidth = 0.3f, d.wingSweep = 0.3f, d.wingSpan = 0.72f, d.wingY = 0.3f;
    d.decal = Decal::Chevron, d.engines = 1, d.engineSize = 1.2f;
    pair("Fishgard", d);
  }
  {
    ShipDesign d = Styled({HullStyle::Dart, WingStyle::Delta, 0, 0, 0xFF2E2E, 0xFF4D2E, 0xFF4A1C});
    d.noseSharpness = 1, d.wingSpan = 0.95f, d.wingChord = 0.62f, d.wingY = 0.0f;
    d.decal = Decal::Tips, d.cockpitStyle = CockpitStyle::Visor, d.engines = 2;
    // Set before pair is called, so the blue and the black ship both wear the horns.
    d.topper = Topper::Horns;
    pair("Demon", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Needle, WingStyle::Delta, 0x1DBF73, 0x0B7A4B, 0xB8FFD9, 0xCFFFEA, 0x5CFFB0});
    d.shine = 1.6f, d.noseSharpness = 1, d.wingSpan = 0.78f, d.decal = Decal::Facets;
    d.outline = Color::Hex(0x03301C), d.hullWidth = 0.28f;
    add("Emerald", "Emerald", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Block, WingStyle::Stub, 0xC9D1DC, 0x6C7A8C, 0xFF8A1F, 0x7FE3FF, 0x8FD8FF});
    d.hullWidth = 0.34f, d.hullLength = 0.8f, d.wingSpan = 0.95f, d.wingChord = 0.6f;
    d.wingY = 0.05f, d.engines = 3, d.cockpitStyle = CockpitStyle::Visor, d.decal = Decal::Stripe;
    d.tailFins = false, d.noseSharpness = 0;
    add("Station", "Station", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Round, WingStyle::Swept, 0xFFC93C, 0xFF7B29, 0xFFF1A8, 0xFFE0A0, 0xFF9B30});
    d.hullWidth = 0.3f, d.wingSweep = 0.2f, d.wingSpan = 0.9f, d.decal = Decal::Tips;
    d.shine = 1.2f;
    add("Sunny", "Sunny", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Round, WingStyle::Stub, 0xFBFBF5, 0xFFB629, 0xE8262B, 0x1A1A1A, 0xFFB629});
    d.hullWidth = 0.34f, d.hullLength = 0.78f, d.wingSpan = 0.62f, d.wingChord = 0.36f;
    d.cockpits = 2, d.cockpitSize = 0.75f, d.decal = Decal::None, d.tailFins = true;
    d.topper = Topper::Comb;
    d.outline = Color::Hex(0x3B2A14);
    add("Chicken", "Chicken", d);
  }
  {
    ShipDesign d = Styled(
        {HullStyle::Wide, WingStyle::Swept, 0xD7263D, 0xF4F4F4, 0xF4F4F4, 0x9DE6FF, 0xFFD166});
    // The belt decal brings its own dark band and gold buckle, so it stands out although wings and
    // trim are the same near-white here.
    d.hullWidth = 0.3f, d.wingSweep = 0.5f, d.decal = Decal::Belt, d.engines = 2;
    d.topper = Topper::Pompom;
    d.outline = Color::Hex(0x3A0A12);
    add("Santa", "Santa", d);
  }
  return out;
}

}  // namespace

const std::vector<ShipSkin>& ShipSkins() {
  // Built on the first call and kept until the program ends. Since C++11 the initialisation of a
  // local static is thread-safe, and the vector is const, so references to its elements are not
  // invalidated by growth.
  static const std::vector<ShipSkin> skins = BuildSkins();
  return skins;
}

// Linear search with an exact, case-sensitive comparison. The result points into the shared list:
// callers must not delete it, and must check for null before using it.
const ShipSkin* FindShipSkin(const std::string& name) {
  for (const ShipSkin& s : ShipSkins())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace art

namespace art {

// Appends two recipes per skin, the top view followed by the underside, so skin i lands at 2i and
// 2i + 1 past the list's size on entry. Nothing is painted here; MakeShip runs when a recipe is
// called.
void AddSkinPictures(std::vector<PictureRecipe>& list) {
  for (size_t i = 0; i < ShipSkins().size(); ++i) {
    const std::string& name = ShipSkins()[i].name;
    // The lambda holds the index by value, as i is gone by the time it runs. It then reads the
    // design from the shared list, which works because that list never changes after it is built.
    list.push_back({name, [i] { return MakeShip(ShipSkins()[i].design, 256); }});
    list.push_back({name + " underside", [i] {
                      // Works on a copy, since the shared design is const and the top view needs
                      // it with underside still false.
                      ShipDesign d = ShipSkins()[i].design;
                      d.underside = true;
                      return MakeShip(d, 256);
                    }});
  }
}

}  // namespace art
