// Templates and Instantiate, and finding objects, children and components.
#include <array>
#include <cmath>

#include "engine/physics.h"
#include "fixture.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Vec3;

// Checks that copying an object tree gives an independent tree, that references held by components
// follow the copy, and that searches find the right objects. Each fixture builds a small hierarchy
// in its constructor, and the reference tests extend the template tree of the copy tests. The
// integers in the Value components act as identities: reading one back tells which object a search
// or a copy reached. Destruction takes effect only when a frame is stepped, so tests step once
// before checking that something is gone.
class TemplateTest : public WorldTest {
 protected:
  // ship (tag Player, Value 1, Recorder) / gun at (1, 0) (Value 2) / barrel (Value 3); ship /
  // shield hidden.
  TemplateTest() : tpl(world.ActiveScene()->CreateTemplate("ship")) {
    engine::Scene& s = *world.ActiveScene();
    tpl.SetTag("Player");
    tpl.transform.localScale = {2, 2, 1};
    tpl.AddComponent<Value>(1);
    tpl.AddComponent<Recorder>(log);
    // Objects created under a template belong to it, so the gun and all below it stay unshown and
    // uncreated as well.
    GameObject& gun = s.Create("gun", &tpl);
    gun.transform.localPosition = {1, 0, 0};
    gun.AddComponent<Value>(2);
    s.Create("barrel", &gun).AddComponent<Value>(3);
    // This clears the shield's own flag, which is separate from being hidden by the template, and
    // a copy has to carry it over.
    s.Create("shield", &tpl).SetActive(false);
  }
  GameObject& tpl;
};

TEST_F(TemplateTest, TemplateIsNeverShownNorCreatedNorFound) {
  StepFrames(3);
  EXPECT_TRUE(tpl.IsTemplate());
  EXPECT_FALSE(tpl.activeInHierarchy());
  // A search that starts at the template still reaches its children; the searches over the whole
  // world below pass them by.
  EXPECT_FALSE(tpl.Find("gun")->activeInHierarchy());
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(world.Find("gun"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Value>(), nullptr);
}

TEST_F(TemplateTest, InstantiateMakesAShownDeepCopyAtThePositionAndRotationGiven) {
  GameObject& copy = world.Instantiate(tpl, {3, 4, 0}, {0, 0, 90});
  EXPECT_NE(&copy, &tpl);
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.scene(), world.ActiveScene());
  EXPECT_EQ(copy.name, "ship");
  EXPECT_EQ(copy.tag(), "Player");
  EXPECT_EQ(copy.Position(), Vec3(3, 4, 0));
  EXPECT_EQ(copy.transform.localEulerAngles, Vec3(0, 0, 90));
  EXPECT_EQ(copy.transform.localScale, Vec3(2, 2, 1));
  // The gun sits at (1, 0) of a ship turned a quarter and doubled: (3, 6) in the world.
  GameObject* gun = copy.Find("gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_NE(gun, tpl.Find("gun"));
  // The offset is scaled, then turned, then moved: (1, 0) becomes (2, 0), then (0, 2), and adding
  // (3, 4) gives (3, 6). A tolerance is needed because the turn goes through floating-point
  // trigonometry.
  EXPECT_NEAR(gun->Position().x, 3, 1e-5);
  EXPECT_NEAR(gun->Position().y, 6, 1e-5);
  ASSERT_NE(copy.Find("gun/barrel"), nullptr);
  EXPECT_EQ(copy.Find("gun/barrel")->GetComponent<Value>()->value, 3);
  EXPECT_EQ(copy.GetComponent<Value>()->value, 1);
  // Shown flags are copied as they stand.
  ASSERT_NE(copy.Find("shield"), nullptr);
  EXPECT_FALSE(copy.Find("shield")->activeSelf());
  // The gun and the shield; a hidden child still counts.
  EXPECT_EQ(copy.childCount(), 2);
  // One recorder was copied, so one pair of calls appears. The template's recorder adds nothing.
  EXPECT_EQ(log, Log({"ship.Awake", "ship.OnEnable"}));
}

TEST_F(TemplateTest, CopyAndTemplateChangeIndependently) {
  GameObject& first = world.Instantiate(tpl, {});
  first.Find("gun")->GetComponent<Value>()->value = 20;
  first.Find("gun")->transform.localPosition = {7, 7, 0};
  first.Find("gun/barrel")->name = "renamed";
  // Changed after the first copy was made, so the first must keep 1 while the second, made below,
  // takes 10.
  tpl.GetComponent<Value>()->value = 10;

  GameObject& second = world.Instantiate(tpl, {});
  EXPECT_EQ(tpl.Find("gun")->GetComponent<Value>()->value, 2);
  EXPECT_EQ(tpl.Find("gun")->transform.localPosition, Vec3(1, 0, 0));
  // The rename happened in the first copy only, so the old path must still lead to the template's
  // barrel.
  EXPECT_NE(tpl.Find("gun/barrel"), nullptr);
  EXPECT_EQ(first.GetComponent<Value>()->value, 1);
  EXPECT_EQ(second.GetComponent<Value>()->value, 10);
  EXPECT_EQ(second.Find("gun")->GetComponent<Value>()->value, 2);

  // Destroying a copy takes its whole subtree with it, which would damage the template or the
  // second copy if any child were shared.
  world.Destroy(first);
  StepFrames(1);
  EXPECT_EQ(tpl.childCount(), 2);
  EXPECT_NE(second.Find("gun/barrel"), nullptr);
}

TEST_F(TemplateTest, InstantiateUnderAParentPlacesTheCopyInWorldSpace) {
  GameObject& holder = Make("holder");
  holder.transform.localPosition = {10, 0, 0};
  GameObject& copy = world.Instantiate(tpl, {12, 1, 0}, {}, &holder);
  EXPECT_EQ(copy.parent(), &holder);
  EXPECT_EQ(copy.Position(), Vec3(12, 1, 0));
  // The position given is in world space, so the local one is what remains after the parent: (12,
  // 1) - (10, 0) = (2, 1). The holder is neither turned nor scaled.
  EXPECT_EQ(copy.transform.localPosition, Vec3(2, 1, 0));
}

TEST_F(TemplateTest, CopyOfAShownObjectIsAlsoIndependent) {
  GameObject& original = world.Instantiate(tpl, {});
  GameObject& copy = world.Instantiate(original, {5, 0, 0});
  EXPECT_EQ(copy.Find("gun")->GetComponent<Value>()->value, 2);
  EXPECT_NE(copy.Find("gun"), original.Find("gun"));
  EXPECT_EQ(original.Position(), Vec3(0, 0, 0));
  // One Awake for each copy. The second is made from an object that has already been woken, and it
  // must still get its own call.
  EXPECT_EQ(Count(log, "ship.Awake"), 2);
}

// ---- references that follow a copy ----

// Holds one reference of each kind; it lists none of them for the copy, which must find them all.
class Holder : public engine::Behaviour<Holder> {
 public:
  // The last of these is never assigned and covers copying an empty reference.
  engine::Ref<GameObject> self, child, outside, gone;
  engine::Ref<Value> childValue, outsideValue, secondValue;
  engine::RefList<GameObject> list;
  // Together with the list above, this covers references that sit inside a container rather than
  // directly in the component.
  std::array<engine::Ref<GameObject>, 2> pair;
};

class CloneReferenceTest : public TemplateTest {
 protected:
  // The template "ship" holds references to itself, to its gun and the gun's Value, to the
  // barrel's second Value, and to an outside object and its Value.
  CloneReferenceTest() : outside(Make("outside")) {
    outside.AddComponent<Value>(9);
    GameObject& gun = *tpl.Find("gun");
    GameObject& barrel = *tpl.Find("gun/barrel");
    // With two components of one type on the barrel, a copy that matched references by object and
    // type alone would pick the first one, with value 3.
    barrel.AddComponent<Value>(4);
    Holder& h = tpl.AddComponent<Holder>();
    h.self = &tpl;
    h.child = &gun;
    h.outside = &outside;
    h.childValue = gun.GetComponent<Value>();
    h.outsideValue = outside.GetComponent<Value>();
    // The argument true includes hidden objects. It is needed because nothing in a template is
    // shown: without it the result would be empty and index 1 out of range. The barrel's
    // components come in the order added, 3 then 4.
    h.secondValue = barrel.GetComponentsInChildren<Value>(true)[1];
    h.list = {&barrel, &outside, &tpl};
    h.pair = {&gun, &outside};
  }
  GameObject& outside;
};

TEST_F(CloneReferenceTest, EachReferenceIntoTheTemplatePointsIntoTheCopyAndOthersStay) {
  GameObject& copy = world.Instantiate(tpl, {});
  const Holder& h = *copy.GetComponent<Holder>();
  GameObject* gun = copy.Find("gun");
  GameObject* barrel = copy.Find("gun/barrel");
  EXPECT_EQ(h.self, &copy);
  EXPECT_EQ(h.child, gun);
  EXPECT_EQ(h.outside, &outside);
  EXPECT_EQ(h.gone, nullptr);
  EXPECT_EQ(h.childValue, gun->GetComponent<Value>());
  EXPECT_EQ(h.outsideValue, outside.GetComponent<Value>());
  ASSERT_NE(h.secondValue, nullptr);
  // The value 4 proves that the second component was chosen, and the owner check proves that it
  // belongs to the copy's barrel, not the template's.
  EXPECT_EQ(h.secondValue->value, 4);
  EXPECT_EQ(&h.secondValue->gameObject(), barrel);
  // The list keeps its order and length; the entries inside the template are redirected and the
  // outside one stays.
  EXPECT_EQ(h.list, (engine::RefList<GameObject>{barrel, &outside, &copy}));
  EXPECT_EQ(h.pair[0], gun);
  EXPECT_EQ(h.pair[1], &outside);
  // The template keeps its own.
  const Holder& t = *tpl.GetComponent<Holder>();
  EXPECT_EQ(t.self, &tpl);
  EXPECT_EQ(t.child, tpl.Find("gun"));
}

TEST_F(CloneReferenceTest, ACopyOfACopyPointsIntoItselfAndADestroyedTargetReadsNull) {
  GameObject& first = world.Instantiate(tpl, {});
  // The source's references already point into the first copy, so they have to be redirected
  // again, this time into the second.
  GameObject& second = world.Instantiate(first, {});
  const Holder& h = *second.GetComponent<Holder>();
  EXPECT_EQ(h.self, &second);
  EXPECT_EQ(h.child, second.Find("gun"));
  world.Destroy(outside);
  StepFrames(1);
  // Destroying one object empties references to the object and to its component alike, even those
  // held by a copy.
  EXPECT_EQ(h.outside, nullptr);
  EXPECT_EQ(h.outsideValue, nullptr);
  EXPECT_EQ(h.self, &second);
}

// ---- lookups ----

class LookupTest : public WorldTest {
 protected:
  // root / a (Enemy, Value 1) / a1 (Value 11); root / b (Enemy, hidden, Value 2); root / c (Value
  // 3)
  LookupTest() : root(Make("root")) {
    GameObject& a = Make("a", &root);
    a.SetTag("Enemy");
    a.AddComponent<Value>(1);
    Make("a1", &a).AddComponent<Value>(11);
    GameObject& b = Make("b", &root);
    b.SetTag("Enemy");
    b.AddComponent<Value>(2);
    // The flag is cleared last, so this object has its tag and its component but is left out of
    // searches limited to shown objects.
    b.SetActive(false);
    Make("c", &root).AddComponent<Value>(3);
  }
  GameObject& root;
};

TEST_F(LookupTest, ObjectsWithATagAreTheShownOnes) {
  const auto enemies = world.FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(enemies[0]->name, "a");
  EXPECT_EQ(world.FindWithTag("Enemy"), enemies[0]);
  root.Find("b")->SetActive(true);
  EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 2u);
  EXPECT_TRUE(world.FindGameObjectsWithTag("Nobody").empty());
  EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
}

TEST_F(LookupTest, ChildrenByIndexInOrderAndByNameOrPath) {
  ASSERT_EQ(root.childCount(), 3);
  EXPECT_EQ(root.GetChild(0)->name, "a");
  EXPECT_EQ(root.GetChild(1)->name, "b");  // hidden children keep their place
  EXPECT_EQ(root.GetChild(2)->name, "c");
  // An index past either end gives null.
  EXPECT_EQ(root.GetChild(3), nullptr);
  EXPECT_EQ(root.GetChild(-1), nullptr);
  EXPECT_EQ(root.GetChild(2)->GetSiblingIndex(), 2);
  EXPECT_EQ(root.Find("b"), root.GetChild(1));
  EXPECT_EQ(root.Find("a/a1"), root.GetChild(0)->GetChild(0));
  EXPECT_EQ(root.Find("a1"), nullptr);  // a direct child only
  // A path gives null as soon as one of its parts is missing.
  EXPECT_EQ(root.Find("a/zz"), nullptr);
  EXPECT_EQ(world.Find("a1"), root.Find("a/a1"));  // the world looks at every depth
  EXPECT_EQ(world.Find("b"), nullptr);             // but only at shown objects
}

TEST_F(LookupTest, ComponentOfATypeInTheObjectOrBelow) {
  EXPECT_EQ(root.GetComponent<Value>(), nullptr);
  ASSERT_NE(root.GetComponentInChildren<Value>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Value>()->value, 1);  // depth first, in child order
  EXPECT_EQ(root.Find("a")->GetComponentInChildren<Value>()->value, 1);  // its own first

  auto values = [](const std::vector<Value*>& found) {
    std::vector<int> out;
    for (Value* v : found) out.push_back(v->value);
    return out;
  };
  EXPECT_EQ(values(root.GetComponentsInChildren<Value>()), std::vector<int>({1, 11, 3}));
  // Including hidden objects adds the 2 in its place in the tree, between the subtree of "a" and
  // "c", not at the end.
  EXPECT_EQ(values(root.GetComponentsInChildren<Value>(true)), std::vector<int>({1, 11, 2, 3}));
  // The rule also covers the starting object: a search from a hidden object skips its own
  // component unless hidden ones are asked for.
  EXPECT_EQ(root.Find("b")->GetComponentInChildren<Value>(), nullptr);
  EXPECT_EQ(root.Find("b")->GetComponentInChildren<Value>(true)->value, 2);
  // The upward search starts at the object itself, so it gives 11 and not the 1 of its parent.
  EXPECT_EQ(root.Find("a/a1")->GetComponentInParent<Value>()->value, 11);
  EXPECT_EQ(root.Find("a/a1")->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(values(world.FindObjectsOfType<Value>()), std::vector<int>({1, 11, 3}));
}

// A class nothing derives from (as most engine components) is looked up by its own type.
TEST_F(WorldTest, AComponentOfAFinalClassIsFoundPastOthersAndNotOnceDestroyed) {
  GameObject& o = Make("o");
  o.AddComponent<Value>(1);
  auto& body = o.AddComponent<engine::Rigidbody>();
  EXPECT_EQ(o.GetComponent<engine::Rigidbody>(), &body);
  EXPECT_EQ(o.GetComponent<engine::BoxCollider>(), nullptr);
  // A Rigidbody is no Collider, so the base type finds nothing until the box is added.
  EXPECT_EQ(o.GetComponent<engine::Collider>(), nullptr);
  auto& box = o.AddComponent<engine::BoxCollider>();
  EXPECT_EQ(o.GetComponent<engine::Collider>(), &box);  // a base class, found through its kinds
  // Components go in order: the body is destroyed by the time the last one hears of it.
  engine::Rigidbody* atDestroy = &body;
  // Starting from the body's address, the variable becomes null only if this hook runs and its
  // search finds nothing. The recorder has to be the last component added for that.
  Record(o, [&](Recorder& r, std::string_view call, GameObject*) {
    if (call == "OnDestroy") atDestroy = r.gameObject().GetComponent<engine::Rigidbody>();
  });
  world.Destroy(o);
  StepFrames(1);
  EXPECT_EQ(Count(log, "o.OnDestroy"), 1);
  EXPECT_EQ(atDestroy, nullptr);
}

TEST_F(LookupTest, ObjectsOfATypeFollowComponentsAsTheyComeAndGo) {
  auto values = [this] {
    std::vector<int> out;
    for (Value* v : world.FindObjectsOfType<Value>()) out.push_back(v->value);
    return out;
  };
  // A baseline for the counts below: adding "d" gives one more, and destroying "a" together with
  // "a1" takes away two, leaving one fewer than at the start.
  const size_t all = world.FindObjectsOfType<engine::Component>().size();  // a base type
  EXPECT_EQ(values(), std::vector<int>({1, 11, 3}));
  Make("d", &root).AddComponent<Value>(4);
  EXPECT_EQ(values(), std::vector<int>({1, 11, 3, 4})) << "a component added after a look-up";
  EXPECT_EQ(world.FindObjectsOfType<engine::Component>().size(), all + 1);
  world.Destroy(*root.Find("a"));
  EXPECT_EQ(values(), std::vector<int>({1, 11, 3, 4})) << "destroyed at the end of the frame";
  StepFrames(1);
  EXPECT_EQ(values(), std::vector<int>({3, 4}));
  EXPECT_EQ(world.FindObjectOfType<Value>()->value, 3);
  EXPECT_EQ(world.FindObjectsOfType<engine::Component>().size(), all - 1);
  root.Find("b")->SetActive(true);
  // Shown again, "b" returns ahead of "c" and "d", not at the end where a newly added component
  // would go.
  EXPECT_EQ(values(), std::vector<int>({2, 3, 4})) << "in the order they were made";
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  // The search just above found no Recorder; that empty result must not persist once one exists.
  Make("e").AddComponent<Recorder>(log);
  EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LookupTest, ReparentingKeepsTheWorldPositionWhenAsked) {
  GameObject& a = *root.Find("a");
  GameObject& c = *root.Find("c");
  a.transform.localPosition = {5, 0, 0};
  c.transform.localPosition = {1, 1, 0};
  // Keeping the world position (1, 1) under a parent at (5, 0) makes the local position (-4, 1).
  c.SetParent(&a, true);
  EXPECT_EQ(c.parent(), &a);
  EXPECT_EQ(c.Position(), Vec3(1, 1, 0));
  EXPECT_EQ(root.childCount(), 2);
  // "c" is now a child of "a", so this would make a loop. The call leaves the hierarchy as it was.
  a.SetParent(&c);  // a cycle is refused
  EXPECT_EQ(a.parent(), &root);
  // With false the local position (-4, 1) is kept instead, and under the root at the origin it
  // becomes the world position.
  c.SetParent(&root, false);
  EXPECT_EQ(c.Position(), Vec3(-4, 1, 0));
}

}  // namespace
}  // namespace enginetest
