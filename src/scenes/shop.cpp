// The shop, scene "Shop": a strip of four pages, one screen wide each, under a fixed header (back
// button, title, coin counter, the page's name) and footer (the arrows and the page count).
//
//   page 1  coin ships: the twelve families, one row of four cards each, scrolling up and down;
//           a family that the career has not opened shows the level that opens it on each card
//   page 2  prize ships (covered until won) and the special ships, Santa's card last
//   page 3  shockwave colours: each card shows its style's picture in its colour
//   page 4  power-up upgrades, one row per power-up
//
// Layout (UI units of the 1080-wide canvas, y up): header 330 tall at the top, footer 210 tall at
// the bottom, cards 240 x 350 four to a row, 12 apart. A taller phone shows more rows at once.
//
// Prices: the first three families cost 500, 750 and 1000 coins, so a player who keeps the coins
// of a few runs and a social reward or two buys a first ship within the first hour; from there
// each family opened by the career costs more, up to 10000 for the last, which opens with the
// last career level. The colours cost 300 (Spicy) to 1200 (Edgy).
#include <array>
#include <string>
#include <vector>

#include "ads/watch_ad_button.h"
#include "engine/audio.h"
#include "engine/ui.h"
#include "player_data/coin_wallet.h"
#include "scenes/backdrop.h"
#include "scenes/kit.h"
#include "scenes/scenes.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "shell/android_escape_controller_shop.h"
#include "shell/back_button.h"
#include "shell/panel_reposition.h"
#include "shop/catalogue.h"
#include "shop/christmas_spaceship.h"
#include "shop/page_swiper.h"
#include "shop/powerup.h"
#include "shop/shockwave_cards.h"
#include "shop/skin_cards.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kCardTint = Color(1, 1, 1, 0);  // the face of a card not owned: clear
constexpr float kFaceInset = 12;                // inside the panel's border and rounded corners
constexpr Color kBar = Color::Rgba255(16, 20, 48, 255);

constexpr float kHeader = 330, kFooter = 210;
constexpr float kCardW = 240, kCardH = 350, kGap = 12;
constexpr float kRowH = kCardH + kGap;
constexpr float kSectionTitle = 110;

const char* const kFamilyTitles[12] = {"Third Eye",  "Etanon", "Cometer",   "Three Eyed",
                                       "Smileshark", "Fatty",  "Sad Shark", "Rocketer",
                                       "Longevive",  "Tanubo", "Ordax",     "Bombu"};

struct Kit {
  engine::Scene* scene;
  screen_base::SFXPlayer* sfx;
  GameObject* skinList;       // carries the ShopImageList
  GameObject* shockwaveList;  // carries the ShockwaveImageList
};

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent,
                    Anchor anchor, Vec2 offset, Vec2 size, const std::string& text, float fontSize,
                    Color color = kit::kBodyText, bool bold = false) {
  GameObject& o = kit::UiElement(scene, name, parent, anchor, offset, size);
  return kit::AddLabel(o, text, fontSize, color, bold);
}

// Everything on a card (a section's title, an upgrade's row) lies on it: off the screen, beside
// the page shown or scrolled away, none of it is drawn.
void DrawsWithin(GameObject& o) { o.GetComponent<engine::RectTransform>()->drawsWithin = true; }

// A fine rule over the price, on the background so that a cover hides it.
void Rule(engine::Scene& scene, GameObject& background) {
  kit::AddImage(
      kit::UiElement(scene, "Rule", background, Anchor::Bottom, {0, 94}, {kCardW - 60, 3}), "",
      Color(0.55f, 0.65f, 1, 0.3f));
}

// The x of card `column` of four, centred on the page.
float ColumnX(int column) { return (float(column) - 1.5f) * (kCardW + kGap); }

// The parts every card has at the same positions; returns the card. `price` empty: no price.
struct CardParts {
  GameObject* card;
  engine::Image* background;
  engine::Text* name;
  engine::Text* price;
  engine::Button* buy;
};

CardParts CardBase(engine::Scene& scene, GameObject& parent, Vec2 at, const std::string& name,
                   const std::string& price, const std::string& picture, Vec2 pictureSize) {
  CardParts p{};
  p.card = &kit::UiElement(scene, name, parent, Anchor::Top, at, {kCardW, kCardH});
  DrawsWithin(*p.card);
  // The panel on the card itself; child 0, the card's face, a white plate inset clear of the
  // panel's border, takes the state's tint: clear for sale, a wash of colour once owned.
  kit::AddImage(*p.card, "panel", Color::White()).sliceUnits = kit::kPanelCorner;
  GameObject& bg = kit::UiElement(scene, "Background", *p.card, Anchor::Stretch, {0, 0},
                                  {-2 * kFaceInset, -2 * kFaceInset});
  p.background = &kit::AddImage(bg, "white", kCardTint, true);
  Rule(scene, bg);
  p.name = &Label(scene, "Name", *p.card, Anchor::Top, {0, -22}, {kCardW - 10, 70}, name, 26,
                  Color::White(), true);
  p.name->shadow = true;
  p.price = &Label(scene, "Price", *p.card, Anchor::Bottom, {22, 22}, {kCardW - 80, 56}, price, 36,
                   kit::kHeadingText, true);
  GameObject& ship =
      kit::UiElement(scene, "Picture", *p.card, Anchor::Center, {0, 10}, pictureSize);
  kit::AddImage(ship, picture);
  GameObject& buy = kit::UiElement(scene, "BuyButton", *p.card, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(buy, "", Color(0, 0, 0, 0), true);
  p.buy = &buy.AddComponent<engine::Button>();
  return p;
}

// Child 5: the rewarded-video offer on coin cards; an unused hidden element elsewhere.
GameObject& WatchAdPart(engine::Scene& scene, GameObject& card, bool offer) {
  if (!offer) {
    GameObject& none = kit::UiElement(scene, "NoOffer", card, Anchor::Bottom, {0, 0}, {1, 1});
    none.SetActive(false);
    return none;
  }
  auto& button = kit::MakeButton(scene, "WatchAdButton", card, Anchor::Bottom, {0, 14},
                                 {kCardW - 30, 74}, "Watch ad", "button", 30, kit::kButtonGreen);
  // The caption keeps clear of the pill's rounded ends.
  button.gameObject().Find("Text")->GetComponent<engine::RectTransform>()->sizeDelta = {-40, 0};
  button.gameObject().SetActive(false);
  return button.gameObject();
}

// Child 6 on coin and colour cards: the coin beside the price.
engine::Image& CoinPart(engine::Scene& scene, GameObject& card) {
  GameObject& coin = kit::UiElement(scene, "Coin", card, Anchor::BottomLeft, {26, 26}, {50, 50});
  return kit::AddImage(coin, "coin");
}

// Child 7, a spare the logic does not address: a faint glow behind the card's foot.
void RulePart(engine::Scene& scene, GameObject& card) {
  kit::AddImage(kit::UiElement(scene, "Glow", card, Anchor::Bottom, {0, 0}, {kCardW - 40, 12}), "",
                Color(0.55f, 0.65f, 1, 0.08f));
}

// The last child: "Equip" / "Equipped", hidden until the skin or colour is owned.
engine::Text& EquipStatePart(engine::Scene& scene, GameObject& card) {
  auto& t = Label(scene, shop::kEquipState, card, Anchor::Bottom, {0, 26}, {kCardW - 20, 56}, "",
                  38, Color::White(), true);
  t.shadow = true;
  t.gameObject().SetActive(false);
  return t;
}

// The career lock over a coin card (child 8): takes the pointer, so the card cannot be bought.
void LockPart(engine::Scene& scene, GameObject& card, int level) {
  GameObject& lock = kit::UiElement(scene, "CareerLock", card, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(lock, "panel_solid", Color(0.02f, 0.03f, 0.1f, 0.78f), true).sliceUnits =
      kit::kPanelCorner;
  // Icon and level above the card's rule, clear of the price row under it.
  kit::AddImage(kit::UiElement(scene, "Icon", lock, Anchor::Center, {0, 52}, {84, 84}), "icon_lock",
                Color(1, 1, 1, 0.9f));
  Label(scene, "Text", lock, Anchor::Center, {0, -36}, {kCardW - 20, 80},
        "Career\nlevel " + std::to_string(level), 30, kit::kHeadingText, true);
  if (level <= 0) lock.SetActive(false);
}

// The card's buy button, bound to the card's catalogue entry through the card's ShopItem.
shop::BuyItemScript& Buy(const Kit& k, const CardParts& p, GameObject* list) {
  auto& buy = p.buy->gameObject().AddComponent<shop::BuyItemScript>();
  buy.SFXPlayer = &k.sfx->gameObject();
  buy.priceOfObject = p.price;
  buy.backgroundImage = p.background;
  buy.shopContainer = list;
  p.buy->Bind(p.buy->gameObject(), &shop::BuyItemScript::BuyItem);
  return buy;
}

GameObject& CoinCard(const Kit& k, GameObject& parent, Vec2 at, const shop::SkinEntry& skin) {
  engine::Scene& scene = *k.scene;
  CardParts p = CardBase(scene, parent, at, skin.displayName, std::to_string(skin.price),
                         skin.displayName, {170, 170});
  auto& item = p.card->AddComponent<shop::ShopItem>();
  item.Bind(skin);
  GameObject& watch = WatchAdPart(scene, *p.card, true);
  engine::Image& coin = CoinPart(scene, *p.card);
  RulePart(scene, *p.card);
  LockPart(scene, *p.card, skin.unlockCareerLevel);
  EquipStatePart(scene, *p.card);

  auto& display = p.card->AddComponent<shop::ShopItemDisplay>();
  display.shopItem = &item;
  display.price = p.price;
  display.backgroundImage = p.background;
  display.coin = &coin;
  Buy(k, p, k.skinList).coin = &coin;
  auto& ad = watch.AddComponent<ads::WatchAdButton>();
  ad.shopItem = &item;
  ad.shopContainer = k.skinList;
  watch.GetComponent<engine::Button>()->Bind(watch, &ads::WatchAdButton::WatchAd);
  return *p.card;
}

// A prize or special card; `cover` covers a prize ship until it is won.
GameObject& SpecialCard(const Kit& k, GameObject& parent, Vec2 at, const shop::SkinEntry& skin,
                        bool cover) {
  engine::Scene& scene = *k.scene;
  CardParts p = CardBase(scene, parent, at, skin.displayName, cover ? "Prize" : "Free",
                         skin.displayName, {170, 170});
  auto& item = p.card->AddComponent<shop::ShopItem>();
  item.Bind(skin);
  WatchAdPart(scene, *p.card, false);
  GameObject& six =
      kit::UiElement(scene, cover ? "Cover" : "NoCoin", *p.card, Anchor::Stretch, {0, 0}, {0, 0});
  if (cover) {
    kit::AddImage(six, "panel_solid", Color::Rgba255(36, 44, 96, 255)).sliceUnits =
        kit::kPanelCorner;
    Label(scene, "Mark", six, Anchor::Center, {0, 30}, {200, 170}, "?", 150, kit::kHeadingText,
          true);
    Label(scene, "Text", six, Anchor::Bottom, {0, 30}, {kCardW - 20, 90}, "Won by\nchance", 32);
  } else {
    six.SetActive(false);
  }
  RulePart(scene, *p.card);
  EquipStatePart(scene, *p.card);
  auto& display = p.card->AddComponent<shop::SpecialShopItemDisplay>();
  display.shopItem = &item;
  display.price = p.price;
  display.backgroundImage = p.background;
  Buy(k, p, k.skinList);
  return *p.card;
}

GameObject& SantaCard(const Kit& k, GameObject& parent, Vec2 at, const shop::SkinEntry& skin) {
  engine::Scene& scene = *k.scene;
  CardParts p =
      CardBase(scene, parent, at, skin.displayName, "0 / 20", skin.displayName, {170, 170});
  auto& item = p.card->AddComponent<shop::ShopItem>();
  item.Bind(skin);
  WatchAdPart(scene, *p.card, false);
  GameObject& candy =
      kit::UiElement(scene, "Candy", *p.card, Anchor::BottomLeft, {26, 26}, {50, 50});
  auto& candyImage = kit::AddImage(candy, "candy");
  RulePart(scene, *p.card);
  auto& state = EquipStatePart(scene, *p.card);
  auto& santa = p.card->AddComponent<shop::ChristmasSpaceship>();
  santa.equipState = &state;
  santa.price = p.price;
  santa.candyImage = &candyImage;
  santa.backgroundImage = p.background;
  santa.shopContainer = k.skinList;
  santa.shopItem = &item;
  Buy(k, p, k.skinList);
  return *p.card;
}

GameObject& SectionTitle(engine::Scene& scene, GameObject& parent, float y,
                         const std::string& title, const std::string& note) {
  GameObject& o = kit::UiElement(scene, "Section", parent, Anchor::Top, {0, y}, {1000, 100});
  DrawsWithin(o);
  auto& t = Label(scene, "Title", o, Anchor::Left, {20, 0}, {600, 80}, title, 50, kit::kHeadingText,
                  true);
  t.align = engine::TextAlign::Left;
  t.shadow = true;
  if (!note.empty()) {
    auto& n = Label(scene, "Note", o, Anchor::Right, {-20, 0}, {420, 70}, note, 32, kit::kBodyText);
    n.align = engine::TextAlign::Right;
  }
  return o;
}

// A page of the strip, and the content that scrolls on it.
struct Page {
  GameObject* page;
  GameObject* content;
  shop::PageScroller* scroller;
};

Page MakePage(engine::Scene& scene, GameObject& strip, const std::string& name) {
  Page p{};
  p.page = &kit::UiElement(scene, name, strip, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(*p.page, "", Color(0, 0, 0, 0));
  p.content = &kit::UiElement(scene, "Content", *p.page, Anchor::Top, {0, -kHeader}, {1080, 10});
  p.scroller = &p.content->AddComponent<shop::PageScroller>();
  return p;
}

void Finish(Page& p, float height) {
  p.scroller->contentHeight = height + kHeader + kFooter;
  p.content->GetComponent<engine::RectTransform>()->sizeDelta = {1080, height};
}

Page CoinSkinPage(const Kit& k, GameObject& strip, std::vector<engine::Image*>* items) {
  Page p = MakePage(*k.scene, strip, "CoinShips");
  std::vector<GameObject*> cards;
  float y = -10;
  for (int g = 0; g < 12; ++g) {
    const int level = shop::Skins()[size_t(g) * 4].unlockCareerLevel;
    SectionTitle(*k.scene, *p.content, y, kFamilyTitles[g],
                 level > 0 ? "Opens at career level " + std::to_string(level) : "");
    y -= kSectionTitle;
    for (int i = 0; i < 4; ++i) {
      const shop::SkinEntry& skin = shop::Skins()[size_t(g) * 4 + size_t(i)];
      cards.push_back(&CoinCard(k, *p.content, {ColumnX(i), y}, skin));
      items->push_back(
          cards.back()->GetChild(shop::kCardBackground)->GetComponent<engine::Image>());
    }
    y -= kRowH + 20;
  }
  // Each card offers its family's other members for a video once it is owned.
  for (size_t i = 0; i < cards.size(); ++i) {
    auto* display = cards[i]->GetComponent<shop::ShopItemDisplay>();
    const size_t first = i / 4 * 4;
    for (size_t j = first; j < first + 4; ++j)
      if (j != i) display->SpaceShipNameList.push_back(cards[j]->GetComponent<shop::ShopItem>());
  }
  Finish(p, -y);
  return p;
}

Page SpecialSkinPage(const Kit& k, GameObject& strip, std::vector<engine::Image*>* items) {
  Page p = MakePage(*k.scene, strip, "PrizeShips");
  float y = -10;
  auto grid = [&](int first, int count, bool cover) {
    for (int i = 0; i < count; ++i) {
      const shop::SkinEntry& skin = shop::Skins()[static_cast<size_t>(first) + size_t(i)];
      const int row = i / 4;
      const Vec2 at{ColumnX(i % 4), y - float(row) * kRowH};
      GameObject& card = skin.source == shop::SkinSource::CandyQuest
                             ? SantaCard(k, *p.content, at, skin)
                             : SpecialCard(k, *p.content, at, skin, cover);
      items->push_back(card.GetChild(shop::kCardBackground)->GetComponent<engine::Image>());
    }
    const int rows = (count + 3) / 4;
    y -= float(rows) * kRowH + 20;
  };
  SectionTitle(*k.scene, *p.content, y, "Prize ships", "Won after runs");
  y -= kSectionTitle;
  grid(shop::kFirstRandomCard, 12, true);
  SectionTitle(*k.scene, *p.content, y, "Special ships", "Santa: collect 20 candies");
  y -= kSectionTitle;
  grid(shop::kFirstSpecialCard, static_cast<int>(shop::Skins().size()) - shop::kFirstSpecialCard,
       false);
  Finish(p, -y);
  return p;
}

GameObject& ShockwaveCard(const Kit& k, GameObject& parent, Vec2 at,
                          const shop::ShockwaveEntry& colour, const std::string& picture) {
  engine::Scene& scene = *k.scene;
  // The preview: the style's picture in the colour, more opaque than in play so it reads.
  CardParts p = CardBase(scene, parent, at, colour.displayName, std::to_string(colour.price),
                         picture, {190, 190});
  auto& item = p.card->AddComponent<shop::ShopItem>();
  item.Bind(colour, picture);
  auto& preview = *p.card->GetChild(3)->GetComponent<engine::Image>();
  preview.color = Color(colour.startColor.r, colour.startColor.g, colour.startColor.b, 1);
  preview.blend = engine::BlendMode::Additive;
  WatchAdPart(scene, *p.card, false);
  engine::Image& coin = CoinPart(scene, *p.card);
  RulePart(scene, *p.card);
  EquipStatePart(scene, *p.card);
  auto& display = p.card->AddComponent<shop::ShockwaveDisplay>();
  display.shopItem = &item;
  display.price = p.price;
  display.backgroundImage = p.background;
  display.coin = &coin;
  Buy(k, p, k.shockwaveList).coin = &coin;
  return *p.card;
}

Page ShockwavePage(const Kit& k, GameObject& strip) {
  Page p = MakePage(*k.scene, strip, "Shockwaves");
  auto& list = *k.shockwaveList->GetComponent<shop::ShockwaveImageList>();
  const char* const pictures[] = {"teleport", "shockwave_spicy", "shockwave_full", "shockwave_lil",
                                  "shockwave_edgy"};
  float y = -10;
  SectionTitle(*k.scene, *p.content, y, "Shockwave colours", "Each one glides faster");
  y -= kSectionTitle;
  const auto& colours = shop::Shockwaves();
  for (size_t i = 0; i < colours.size(); ++i) {
    const size_t row = i / 4;
    const Vec2 at{ColumnX(int(i % 4)), y - float(row) * kRowH};
    GameObject& card =
        ShockwaveCard(k, *p.content, at, colours[i], pictures[colours[i].materialIndex]);
    list.Items.push_back(card.GetChild(shop::kCardBackground)->GetComponent<engine::Image>());
  }
  const size_t rows = (colours.size() + 3) / 4;
  y -= float(rows) * kRowH + 20;
  Finish(p, -y);
  return p;
}

struct UpgradeRow {
  const char* tag;
  const char* title;
  const char* picture;
};

Page UpgradePage(const Kit& k, GameObject& strip) {
  engine::Scene& scene = *k.scene;
  Page p = MakePage(scene, strip, "Upgrades");
  const UpgradeRow rows[] = {
      {"RocketPowerupUpgrade", "Rockets", "powerup_rocket"},
      {"ShieldPowerupUpgrade", "Shield", "powerup_shield"},
      {"ShockwavePowerupUpgrade", "Shockwave", "powerup_shockwave"},
      {"ShockwaveRocketPowerupUpgrade", "Shockwave rockets", "powerup_shockwave_rocket"},
  };
  float y = -10;
  SectionTitle(scene, *p.content, y, "Power-ups", "+0.5 s a step");
  y -= kSectionTitle;
  for (const UpgradeRow& r : rows) {
    GameObject& row = kit::UiElement(scene, r.tag, *p.content, Anchor::Top, {0, y}, {990, 260});
    row.SetTag(r.tag);
    DrawsWithin(row);
    kit::AddCard(scene, row, kCardTint);
    // Icon, then the title and level (the longest title, "Shockwave rockets", is about 390
    // wide), then the button, each clear of the next.
    kit::AddImage(kit::UiElement(scene, "Icon", row, Anchor::Left, {36, 0}, {130, 130}), r.picture);
    auto& title = Label(scene, "Title", row, Anchor::Left, {190, 40}, {420, 70}, r.title, 36,
                        Color::White(), true);
    title.align = engine::TextAlign::Left;
    auto& level = Label(scene, "Level", row, Anchor::Left, {190, -40}, {380, 60}, "", 40,
                        kit::kHeadingText, true);
    level.align = engine::TextAlign::Left;
    auto& button = kit::MakeButton(scene, "UpgradeButton", row, Anchor::Right, {-30, 0}, {330, 170},
                                   "", "button", 0, kit::kButtonGreen);
    auto& caption = Label(scene, "Text", button.gameObject(), Anchor::Stretch, {0, 0}, {-20, 0}, "",
                          38, Color::White(), true);
    caption.shadow = true;
    auto& upgrade = row.AddComponent<shop::Powerup>();
    upgrade.SFXPlayer = &k.sfx->gameObject();
    upgrade.levelUpgradeText = &level;
    upgrade.priceButtonText = &caption;
    button.Bind(row, &shop::Powerup::UpgradePowerup);
    y -= 260 + 40;
  }
  Finish(p, -y);
  return p;
}

// The page's name in the header, and "n / 4" in the footer, from the swiper.
class PageCaption final : public engine::Behaviour<PageCaption> {
 public:
  engine::Ref<shop::PageSwiper> swiper;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> count;
  void LateUpdate() override {
    static const char* const kTitles[] = {"Ships", "Prizes and specials", "Shockwaves", "Upgrades"};
    if (!swiper) return;
    const int page = swiper->currentPage;
    if (title && page >= 1 && page <= 4) title->text = kTitles[page - 1];
    if (count) count->text = std::to_string(page) + " / 4";
  }
};

// The header: the back button, the title, the coins, the page's name, on an opaque bar that the
// scrolling pages pass under.
void BuildHeader(engine::Scene& scene, GameObject& canvas, screen_base::SFXPlayer& sfx,
                 screen_base::LevelLoaderScript& loader, PageCaption& caption) {
  GameObject& bar = kit::UiElement(scene, "Header", canvas, Anchor::Top, {0, 0}, {1080, kHeader});
  kit::AddImage(bar, "", kBar, true);
  auto& back = kit::RoundIconButton(scene, "BackButton", bar, Anchor::TopLeft, {40, -40}, 150,
                                    "icon_back", Color::Rgba255(70, 84, 140), 0.56f);
  auto& goBack = back.gameObject().AddComponent<shell::BackButton>();
  goBack.LevelLoader = &loader.gameObject();
  goBack.SFXPlayer = &sfx.gameObject();
  back.Bind(back.gameObject(), &shell::BackButton::GoBack);

  auto& title = Label(scene, "Title", bar, Anchor::Top, {0, -50}, {300, 120}, "Shop", 92,
                      Color::White(), true);
  title.shadow = true;
  title.outline = 4;
  title.outlineColor = Color(0.18f, 0.32f, 0.85f, 1);

  auto& coins = kit::UiElement(scene, "Coins", bar, Anchor::TopRight, {-40, -65}, {350, 100});
  kit::AddImage(kit::UiElement(scene, "CoinIcon", coins, Anchor::Right, {0, 0}, {84, 84}), "coin");
  auto& coinText = Label(scene, "CoinText", coins, Anchor::Left, {0, 0}, {262, 100}, "0", 46,
                         Color::White(), true);
  coinText.align = engine::TextAlign::Right;
  coinText.shadow = true;
  coins.AddComponent<player_data::WalletScript>().coinText = &coinText;

  caption.title = &Label(scene, "PageTitle", bar, Anchor::Bottom, {0, 24}, {900, 80}, "Ships", 52,
                         kit::kHeadingText, true);
  caption.title->shadow = true;
}

// The footer: the two arrows and the page count.
void BuildFooter(engine::Scene& scene, GameObject& canvas, shop::PageSwiper& swiper,
                 PageCaption& caption) {
  GameObject& bar =
      kit::UiElement(scene, "Footer", canvas, Anchor::Bottom, {0, 0}, {1080, kFooter});
  kit::AddImage(bar, "", kBar, true);
  auto& left = kit::RoundIconButton(scene, "LeftArrow", bar, Anchor::Left, {60, 0}, 150,
                                    "icon_back", kit::kButtonBlue, 0.5f);
  auto& right = kit::RoundIconButton(scene, "RightArrow", bar, Anchor::Right, {-60, 0}, 150,
                                     "icon_next", kit::kButtonBlue, 0.5f);
  left.Bind(swiper.gameObject(), &shop::PageSwiper::PreviousPage);
  right.Bind(swiper.gameObject(), &shop::PageSwiper::NextPage);
  left.gameObject().SetActive(false);  // on page 1
  swiper.leftArrow = &left.gameObject();
  swiper.rightArrow = &right.gameObject();
  caption.count = &Label(scene, "PageCount", bar, Anchor::Center, {0, 0}, {300, 80}, "1 / 4", 48,
                         Color::White(), true);
}

}  // namespace

engine::Button& MakeShopButton(engine::Scene& scene, GameObject& parent, Anchor anchor, Vec2 offset,
                               screen_base::SFXPlayer& sfx,
                               screen_base::LevelLoaderScript& loader) {
  constexpr float kSize = 170;
  auto& button = kit::RoundIconButton(scene, "ShopButton", parent, anchor, offset, kSize, "coin",
                                      Color::Rgba255(236, 160, 40), 0.6f);
  auto& caption = Label(scene, "Caption", button.gameObject(), Anchor::Bottom, {0, -64},
                        {kSize + 80, 56}, "Shop", 40, kit::kBodyText, true);
  caption.shadow = true;
  auto& open = button.gameObject().AddComponent<shop::ShopButton>();
  open.LevelLoader = &loader.gameObject();
  open.SFXPlayer = &sfx.gameObject();
  button.Bind(button.gameObject(), &shop::ShopButton::ShopButtonClicked);
  return button;
}

void AddEquippedSkin(engine::SpriteRenderer& ship) {
  auto& preview = ship.gameObject().AddComponent<shop::SpaceShipSpriteScript>();
  preview.SpaceShips.push_back(shop::kDefaultSkin);
  for (const shop::SkinEntry& skin : shop::Skins()) preview.SpaceShips.push_back(skin.displayName);
}

void BuildShop(engine::Scene& scene) {
  MakeMenuBackdrop(scene, false);
  screen_base::SFXPlayer& sfx = MakeSfxPlayer(scene);
  screen_base::LevelLoaderScript& loader = MakeLevelLoader(scene);
  auto& music = scene.Create("Music").AddComponent<engine::AudioSource>();
  music.clip = kTitleTheme;
  music.volume = 0.55f;
  music.loop = true;
  music.playOnAwake = true;

  // ---- the strip of pages ----
  GameObject& canvas = kit::MakeCanvas(scene, "Canvas");
  GameObject& strip = kit::UiElement(scene, "Strip", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  GameObject& skinList = scene.Create("ShopImageList");
  GameObject& shockwaveList = scene.Create("ShockwaveImageList");
  shockwaveList.AddComponent<shop::ShockwaveImageList>();
  const Kit k{&scene, &sfx, &skinList, &shockwaveList};
  std::vector<engine::Image*> coinItems, specialItems;
  Page ships = CoinSkinPage(k, strip, &coinItems);
  Page prizes = SpecialSkinPage(k, strip, &specialItems);
  Page shockwaves = ShockwavePage(k, strip);
  Page upgrades = UpgradePage(k, strip);
  // Created after the cards, though the list waits for them anyway (it starts, they are created).
  auto& list = skinList.AddComponent<shop::ShopImageList>();
  for (engine::Image* i : coinItems) list.Items.push_back(i);
  for (engine::Image* i : specialItems) list.Items.push_back(i);

  auto& pages = ships.page->AddComponent<shell::PanelReposition>();
  pages.panel2 = prizes.page->GetComponent<engine::Image>();
  pages.panel3 = shockwaves.page->GetComponent<engine::Image>();
  pages.panel4 = upgrades.page->GetComponent<engine::Image>();

  auto& swiper = strip.AddComponent<shop::PageSwiper>();
  swiper.SFXPlayer = &sfx.gameObject();
  swiper.totalPages = 4;
  swiper.easing = 0.35f;
  for (const Page* p : {&ships, &prizes, &shockwaves, &upgrades})
    swiper.pageScrollers.emplace_back(p->scroller);

  // ---- header and footer, over the pages ----
  GameObject& bars = kit::MakeCanvas(scene, "BarCanvas", 5);
  auto& caption = scene.Create("PageCaption").AddComponent<PageCaption>();
  caption.swiper = &swiper;
  BuildHeader(scene, bars, sfx, loader, caption);
  BuildFooter(scene, bars, swiper, caption);

  scene.Create("AndroidEscapeControllerShop").AddComponent<shell::AndroidEscapeControllerShop>();
}

}  // namespace scenes
