// One engine frame of a busy run (300 moving bodies, mostly sensors with 1 to 4 fixtures each, and
// 40 projectiles) against the raw Box2D step of the same bodies; EngineOverRaw times both in turns
// and prints their ratio, the engine's overhead: syncing transforms, queuing and dispatching
// overlaps, and the frame's component calls.
// Also tag look-ups through the world's index against the scan they replaced.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"

namespace {

constexpr int kBodies = 300;
constexpr int kProjectiles = 40;
constexpr float kTop = 20, kBottom = -20;
constexpr double kFrame = 1.0 / 60.0;

// The same deterministic layout for both sides.
struct Layout {
  float x, y, vy;
  int fixtures;
  bool solid;
};

std::vector<Layout> MakeLayout() {
  std::vector<Layout> out;
  for (int i = 0; i < kBodies; ++i) {
    Layout l;
    l.x = -6.f + 6.f * (i % 3) + 0.3f * float(i % 7);
    l.y = kBottom + float(i) * (kTop - kBottom) / kBodies;
    l.vy = -14.f - float(i % 5) * 4.f;
    l.fixtures = 1 + i % 4;
    l.solid = i % 10 == 0;  // a few birds and bars hit by contact too
    out.push_back(l);
  }
  return out;
}

// Keeps the field populated: what falls out the bottom comes back at the top.
class Wrap final : public engine::Behaviour<Wrap> {
 public:
  float from = kBottom, to = kTop;
  bool down = true;
  void Update() override {
    auto& p = gameObject().transform.localPosition;
    if (down ? p.y < from : p.y > from) p.y = to;
  }
};

class Hits final : public engine::Behaviour<Hits> {
 public:
  int count = 0;
  void OnTriggerEnter(engine::GameObject&) override { ++count; }
};

// The engine's side: the bodies as a scene, stepped a frame at a time.
struct EngineSide {
  engine::World world{1};

  EngineSide() {
    world.Time().fixedDeltaTime = kFrame;  // one physics step per frame, as the baseline takes
    world.RegisterScene("Bench", Build);
    world.LoadScene("Bench");
    world.Step(kFrame);
  }
  void Step() { world.Step(kFrame); }

  static void Build(engine::Scene& scene) {
    for (const Layout& l : MakeLayout()) {
      auto& o = scene.Create("Obstacle");
      o.SetTag("Enemy");
      o.transform.localPosition = {l.x, l.y, 0};
      o.AddComponent<engine::Rigidbody>().SetVelocity({0, l.vy});
      o.AddComponent<Wrap>();
      for (int f = 0; f < l.fixtures; ++f) {
        auto& part = scene.Create("Part", &o);
        part.transform.localPosition = {0.8f * float(f) - 1.2f, 0, 0};
        auto& box = part.AddComponent<engine::BoxCollider>();
        box.size = {0.7f, 0.7f};
        box.isTrigger = !(l.solid && f == 0);
      }
    }
    for (int i = 0; i < kProjectiles; ++i) {
      auto& p = scene.Create("Bullet");
      p.SetTag("Projectile");
      p.transform.localPosition = {-6.f + 6.f * (i % 3), kBottom + float(i), 0};
      p.AddComponent<engine::Rigidbody>().SetVelocity({0, 40});
      auto& c = p.AddComponent<engine::CircleCollider>();
      c.radius = 0.12f;
      c.isTrigger = true;
      auto& w = p.AddComponent<Wrap>();
      w.from = kTop;
      w.to = kBottom;
      w.down = false;
      p.AddComponent<Hits>();
    }
  }
};

class CountContacts final : public b2ContactListener {
 public:
  int begun = 0;
  void BeginContact(b2Contact*) override { ++begun; }
};

// The baseline: the same bodies in Box2D alone, wrapped round by hand.
struct RawSide {
  b2World world{{0, 0}};
  CountContacts listener;
  std::vector<b2Body*> obstacles, bullets;

  RawSide() {
    world.SetContactListener(&listener);
    for (const Layout& l : MakeLayout()) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(l.x, l.y);
      def.linearVelocity.Set(0, l.vy);
      def.gravityScale = 0;
      b2Body* body = world.CreateBody(&def);
      for (int f = 0; f < l.fixtures; ++f) {
        b2PolygonShape box;
        box.SetAsBox(0.35f, 0.35f, {0.8f * float(f) - 1.2f, 0}, 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = !(l.solid && f == 0);
        fd.density = 1;
        body->CreateFixture(&fd);
      }
      obstacles.push_back(body);
    }
    for (int i = 0; i < kProjectiles; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(-6.f + 6.f * (i % 3), kBottom + float(i));
      def.linearVelocity.Set(0, 40);
      def.bullet = true;
      b2Body* body = world.CreateBody(&def);
      b2CircleShape c;
      c.m_radius = 0.12f;
      b2FixtureDef fd;
      fd.shape = &c;
      fd.isSensor = true;
      body->CreateFixture(&fd);
      bullets.push_back(body);
    }
  }
  void Step() {
    world.Step(float(kFrame), 8, 3);
    for (b2Body* b : obstacles)
      if (b->GetPosition().y < kBottom) b->SetTransform({b->GetPosition().x, kTop}, 0);
    for (b2Body* b : bullets)
      if (b->GetPosition().y > kTop) b->SetTransform({b->GetPosition().x, kBottom}, 0);
    benchmark::DoNotOptimize(listener.begun);
  }
};

// ENGINE_FRAME_TIMES=N fixes the step count (for counting instructions: two runs of different N
// differ by that many steady steps); by default the library picks it.
void Steps(benchmark::internal::Benchmark* b) {
  const char* env = std::getenv("ENGINE_FRAME_TIMES");
  if (const int n = env ? std::atoi(env) : 0; n > 0) b->Iterations(n);
  b->Unit(benchmark::kMicrosecond);
}

void EngineFrame(benchmark::State& state) {
  EngineSide side;
  for (auto _ : state) side.Step();
  state.counters["fixtures"] = side.world.Physics().fixtureCount();
  state.counters["bodies"] = side.world.Physics().bodyCount();
}
BENCHMARK(EngineFrame)->Apply(Steps);

void RawBox2dStep(benchmark::State& state) {
  RawSide side;
  for (auto _ : state) side.Step();
}
BENCHMARK(RawBox2dStep)->Apply(Steps);

// Both sides in one run, a few steps of one then of the other, the first of each pair taking
// turns, so that a shared machine's load falls on both alike: "ratio" is the engine's time over
// the baseline's.
void EngineOverRaw(benchmark::State& state) {
  constexpr int kRun = 4;
  EngineSide engineSide;
  RawSide rawSide;
  using Clock = std::chrono::steady_clock;
  Clock::duration engine{}, raw{};
  const auto timed = [](auto& side) {
    const auto start = Clock::now();
    for (int i = 0; i < kRun; ++i) side.Step();
    return Clock::now() - start;
  };
  bool engineFirst = true;
  for (auto _ : state) {
    if (engineFirst) engine += timed(engineSide);
    raw += timed(rawSide);
    if (!engineFirst) engine += timed(engineSide);
    engineFirst = !engineFirst;
  }
  const double steps = double(state.iterations()) * kRun;
  using Us = std::chrono::duration<double, std::micro>;
  state.counters["engine_us"] = Us(engine).count() / steps;
  state.counters["raw_us"] = Us(raw).count() / steps;
  state.counters["ratio"] = Us(engine).count() / Us(raw).count();
}
BENCHMARK(EngineOverRaw)->Unit(benchmark::kMillisecond);

// Tag look-ups in a world of N objects: the world's index against a scan of every object in
// creation order comparing tags, which is how the look-ups worked before the index. An eighth of
// the objects carry one of eight run tags, a tenth are hidden, the rest are untagged.
constexpr const char* kRunTags[] = {"Enemy",    "Bird",    "Zubor",    "rocket",
                                    "asteroid", "BarLeft", "NearMiss", "ScoreCollider"};

struct TagWorld {
  engine::World world{1};
  std::vector<engine::GameObject*> all;  // in creation order, as the world holds them

  explicit TagWorld(int n) {
    for (int i = 0; i < n; ++i) {
      engine::GameObject& o = world.CreateObject("Object");
      if (i % 8 == 0) o.SetTag(kRunTags[(i / 8) % 8]);
      if (i % 10 == 0) o.SetActive(false);
      all.push_back(&o);
    }
  }
  std::vector<engine::GameObject*> Scan(std::string_view tag) const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : all)
      if (o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o);
    return out;
  }
};

template <bool kIndex>
void TagLookUp(benchmark::State& state) {
  const TagWorld w(int(state.range(0)));
  for (const char* tag : kRunTags)
    if (w.world.FindGameObjectsWithTag(tag) != w.Scan(tag)) {
      // Fails the run, so the brief run with the tests catches it too.
      std::fprintf(stderr, "TagLookUp: the index and the scan disagree on %s\n", tag);
      std::exit(1);
    }
  size_t found = 0;
  for (auto _ : state)
    for (const char* tag : kRunTags)
      found += (kIndex ? w.world.FindGameObjectsWithTag(tag) : w.Scan(tag)).size();
  benchmark::DoNotOptimize(found);
  state.counters["found"] = double(w.Scan("Enemy").size());
}
void TagLookUpIndex(benchmark::State& state) { TagLookUp<true>(state); }
void TagLookUpScan(benchmark::State& state) { TagLookUp<false>(state); }
BENCHMARK(TagLookUpIndex)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TagLookUpScan)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
