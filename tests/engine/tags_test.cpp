// Look-ups by tag: every way an object joins or leaves a tag, each checked against a scan of every
// object in creation order under the rule the look-ups keep (shown objects only, until freed).
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fixture.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::LoadType;

// Runs `each` in every Update while shown.
class EveryFrame : public engine::Behaviour<EveryFrame> {
 public:
  explicit EveryFrame(std::function<void()> f) : each(std::move(f)) {}
  std::function<void()> each;
  void Update() override { each(); }
};

class WhenDestroyed : public engine::Behaviour<WhenDestroyed> {
 public:
  explicit WhenDestroyed(std::function<void()> f) : then(std::move(f)) {}
  std::function<void()> then;
  void OnDestroy() override { then(); }
};

constexpr std::string_view kTags[] = {"Enemy", "Bird", "Shot", "Untagged", "Nobody"};

class TagIndexTest : public WorldTest {
 public:
  using WorldTest::world;  // for the cases' changes

  // The scene "Field": e1 Enemy, b1 Bird, e2 Enemy, group / e3 Enemy, e4 Enemy (hidden), plain
  // (untagged), squad / e5 Enemy, b2 Bird, the template tpl Enemy / wing Bird, and keeper Enemy,
  // which survives scene changes. Nothing starts hidden by a parent, so that the cases hiding one
  // show that rule.
  TagIndexTest() {
    world.RegisterScene("Field", [this](engine::Scene& scene) {
      Obj("e1", "Enemy");
      Obj("b1", "Bird");
      Obj("e2", "Enemy");
      Obj("group", "Untagged");
      Obj("e3", "Enemy", &At("group"));
      Obj("e4", "Enemy").SetActive(false);
      Obj("plain", "Untagged");
      Obj("squad", "Untagged");
      Obj("e5", "Enemy", &At("squad"));
      Obj("b2", "Bird", &At("squad"));
      GameObject& tpl = Track(scene.CreateTemplate("tpl"));
      tpl.SetTag("Enemy");
      Track(scene.Create("wing", &tpl)).SetTag("Bird");
      world.DontDestroyOnLoad(Obj("keeper", "Enemy"));
    });
    world.LoadScene("Field");
    StepFrames(1);
  }

  // Objects are listed here as they are made, so this list is the creation order.
  GameObject& Track(GameObject& o) {
    made_.emplace_back(o.Watch(), &o);
    named_[o.name] = &o;
    return o;
  }
  // A copy lists its objects in the order Instantiate makes them: each object, then its children.
  GameObject& TrackTree(GameObject& o) {
    Track(o);
    for (GameObject* child : o.children()) TrackTree(*child);
    return o;
  }
  GameObject& Obj(std::string name, std::string_view tag, GameObject* parent = nullptr) {
    GameObject& o = Track(world.CreateObject(std::move(name), parent));
    o.SetTag(tag);
    return o;
  }
  GameObject& At(const std::string& name) { return *named_.at(name); }

  // What the look-ups have to give: a walk over every object not yet freed.
  std::vector<GameObject*> Scan(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& [watch, o] : made_)
      if (!watch.expired() && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o);
    return out;
  }

  static std::string Describe(const std::vector<GameObject*>& objects) {
    std::string s;
    for (const GameObject* o : objects) s += o->name + "#" + std::to_string(o->id()) + " ";
    return s;
  }

  static std::string Names(const std::vector<GameObject*>& objects) {
    std::string s;
    for (const GameObject* o : objects) s += (s.empty() ? "" : " ") + o->name;
    return s;
  }

  void ExpectLookUpsAgree(std::string_view when) {
    for (std::string_view tag : kTags) {
      const std::vector<GameObject*> scan = Scan(tag);
      EXPECT_EQ(Describe(world.FindGameObjectsWithTag(tag)), Describe(scan)) << tag << ", " << when;
      EXPECT_EQ(world.FindWithTag(tag), scan.empty() ? nullptr : scan.front())
          << tag << ", " << when;
    }
  }

 private:
  std::vector<std::pair<engine::AliveWatch, GameObject*>> made_;
  std::unordered_map<std::string, GameObject*> named_;
};

using Change = void (*)(TagIndexTest&);

struct TagCase {
  const char* name;
  const char* tag;    // a tag the change moves
  const char* found;  // what a look-up of it gives once the frames have run, by name
  Change change;
};

// Before any change a look-up of "Enemy" gives e1 e2 e3 e5 keeper.
const TagCase kCases[] = {
    {"Create", "Enemy", "e1 e2 e3 e5 keeper e6",
     [](TagIndexTest& t) {
       t.Obj("e6", "Enemy");
       t.Obj("x", "Untagged").SetTag("Bird");
     }},
    {"CreateUnderAHiddenParent", "Enemy", "e1 e2 e5 keeper",
     [](TagIndexTest& t) {
       t.At("group").SetActive(false);
       t.Obj("e6", "Enemy", &t.At("group"));
     }},
    {"CreateUnderAHiddenParentThenShowIt", "Enemy", "e1 e2 e3 e5 keeper e6",
     [](TagIndexTest& t) {
       t.At("group").SetActive(false);
       t.Obj("e6", "Enemy", &t.At("group"));
       t.At("group").SetActive(true);
     }},
    // b1 was made between e1 and e2: it joins between them, not after the newest.
    {"RetagIntoATagWithNewerMembers", "Enemy", "e1 b1 e2 e3 e5 keeper",
     [](TagIndexTest& t) { t.At("b1").SetTag("Enemy"); }},
    {"RetagAway", "Enemy", "e2 e3 e5 keeper", [](TagIndexTest& t) { t.At("e1").SetTag("Bird"); }},
    {"RetagThereAndBack", "Enemy", "e1 e2 e3 e5 keeper",
     [](TagIndexTest& t) {
       t.At("e1").SetTag("Bird");
       t.At("e1").SetTag("Shot");
       t.At("e1").SetTag("Enemy");
     }},
    {"RetagToTheSameTag", "Enemy", "e1 e2 e3 e5 keeper",
     [](TagIndexTest& t) { t.At("e2").SetTag("Enemy"); }},
    {"RetagToAndFromUntagged", "Enemy", "e1 e3 plain e5 keeper",
     [](TagIndexTest& t) {
       t.At("plain").SetTag("Enemy");
       t.At("e2").SetTag("Untagged");
     }},
    {"RetagWhileHiddenThenShow", "Bird", "b1 e4 b2",
     [](TagIndexTest& t) {
       t.At("e4").SetTag("Bird");
       t.At("e4").SetActive(true);
     }},
    {"HideAndShow", "Enemy", "e2 e3 e4 e5 keeper",
     [](TagIndexTest& t) {
       t.At("e1").SetActive(false);
       t.At("e4").SetActive(true);
     }},
    {"HideAParent", "Enemy", "e1 e2 e3 keeper",
     [](TagIndexTest& t) { t.At("squad").SetActive(false); }},
    {"MoveUnderAHiddenParent", "Enemy", "e2 e3 keeper",
     [](TagIndexTest& t) {
       t.At("squad").SetActive(false);
       t.At("e1").SetParent(&t.At("squad"));
     }},
    // Found until the end of the frame, as before.
    {"Destroy", "Enemy", "e2 e3 e5 keeper", [](TagIndexTest& t) { t.world.Destroy(t.At("e1")); }},
    {"DestroyAParent", "Bird", "b1", [](TagIndexTest& t) { t.world.Destroy(t.At("squad")); }},
    {"DestroyThenRetagInTheSameFrame", "Bird", "b1 b2",
     [](TagIndexTest& t) {
       t.world.Destroy(t.At("e1"));
       t.At("e1").SetTag("Bird");
     }},
    {"DestroyLater", "Enemy", "e1 e3 e5 keeper",
     [](TagIndexTest& t) { t.world.Destroy(t.At("e2"), 0.02); }},
    {"CloneTheTemplate", "Bird", "b1 b2 wing",
     [](TagIndexTest& t) {
       t.TrackTree(t.world.Instantiate(t.At("tpl"), {1, 2, 0}));
     }},
    {"CloneAShownObject", "Enemy", "e1 e2 e3 e5 keeper e5",
     [](TagIndexTest& t) { t.TrackTree(t.world.Instantiate(t.At("squad"), {})); }},
    {"CloneAHiddenObjectThenShowIt", "Enemy", "e1 e2 e3 e5 keeper e4",
     [](TagIndexTest& t) { t.TrackTree(t.world.Instantiate(t.At("e4"), {})).SetActive(true); }},
    {"RetagTheTemplateThenClone", "Shot", "tpl",
     [](TagIndexTest& t) {
       t.At("tpl").SetTag("Shot");
       t.TrackTree(t.world.Instantiate(t.At("tpl"), {}));
     }},
    {"RetagACopy", "Enemy", "e1 e2 e3 e5 keeper wing e6",
     [](TagIndexTest& t) {
       GameObject& copy = t.TrackTree(t.world.Instantiate(t.At("tpl"), {}));
       t.Obj("e6", "Enemy");
       copy.SetTag("Bird");
       copy.GetChild(0)->SetTag("Enemy");
     }},
    {"ReplaceTheScene", "Enemy", "keeper e1 e2 e3 e5 keeper",
     [](TagIndexTest& t) { t.world.LoadScene("Field", LoadType::AtOnceReplace); }},
    {"ReplaceTheSceneInTheBackground", "Enemy", "keeper e1 e2 e3 e5 keeper",
     [](TagIndexTest& t) { t.world.LoadScene("Field", LoadType::BackgroundReplace); }},
    {"JoinTheScene", "Enemy", "e1 e2 e3 e5 keeper e1 e2 e3 e5 keeper",
     [](TagIndexTest& t) { t.world.LoadScene("Field", LoadType::AtOnceOnTop); }},
    // What an OnDestroy makes during a replace goes with the old scene.
    {"ReplaceTheSceneWhileAnOnDestroyMakesMore", "Shot", "",
     [](TagIndexTest& t) {
       t.At("e1").AddComponent<WhenDestroyed>([&t] { t.Obj("late", "Shot"); });
       t.world.LoadScene("Field", LoadType::AtOnceReplace);
     }},
    {"ChangedWhileUpdating", "Enemy", "b1 e2 e3 e5 keeper e6",
     [](TagIndexTest& t) {
       auto once = std::make_shared<bool>(true);
       t.Obj("driver", "Untagged").AddComponent<EveryFrame>([&t, once] {
         if (!*once) return;
         *once = false;
         t.Obj("e6", "Enemy");
         t.world.Destroy(t.At("e1"));
         t.At("b1").SetTag("Enemy");
         t.ExpectLookUpsAgree("inside an Update");
       });
     }},
    {"ChangedWhileDestroying", "Shot", "b2 shot",
     [](TagIndexTest& t) {
       t.At("e2").AddComponent<WhenDestroyed>([&t] {
         t.Obj("shot", "Shot");
         t.At("b2").SetTag("Shot");
         t.ExpectLookUpsAgree("inside an OnDestroy");
       });
       t.world.Destroy(t.At("e2"));
     }},
    // Each one found is destroyed and replaced by a new one of the same tag.
    {"ReplaceEveryOneFound", "Enemy", "e1' e2' e3' e5' keeper'",
     [](TagIndexTest& t) {
       for (GameObject* o : t.world.FindGameObjectsWithTag("Enemy")) {
         t.world.Destroy(*o);
         t.Obj(o->name + "'", "Enemy");
       }
     }},
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class TagTable : public TagIndexTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagTable, LookUpsAgreeWithAScanOfEveryObject) {
  ExpectLookUpsAgree("before");
  GetParam().change(*this);
  ExpectLookUpsAgree("right after the change");
  StepFrames(1);
  ExpectLookUpsAgree("a frame later");
  StepFrames(2);
  ExpectLookUpsAgree("three frames later");
  EXPECT_EQ(Names(world.FindGameObjectsWithTag(GetParam().tag)), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Changes, TagTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
