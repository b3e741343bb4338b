// The busiest frame of a late ranked run (the whole window of patterns, the fastest fall, the
// rocket power-up and shockwave rockets on, the pilot changing lanes) against the raw Box2D step
// of the same bodies, rebuilt from that frame, in the same run. The frame is pinned: the one with
// the most fixtures in a fixed stretch of the run, played again from the start for every timing,
// so each repetition and each run measures the same frame.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <cstdio>
#include <cstdlib>

#include <memory>
#include <vector>

#include "backend/null/null_backend.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "run/event_spawner.h"
#include "run/spaceship.h"
#include "scenes/autopilot.h"
#include "scenes/scenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct LateRun {
  backend::null::NullRender render;
  backend::null::NullAudio audio;
  std::unique_ptr<engine::World> world;

  LateRun() {
    engine::SetLogSink([](std::string_view) {});
    world = std::make_unique<engine::World>(7);
    world->SetRenderPort(&render);
    world->Audio().SetPort(&audio);
    world->Screen() = {1080, 1920};
    scenes::RegisterAll(*world);
    world->LoadScene("Game");
    scenes::StartAutopilot(*world);
    // The pilot confirms the first play's help pages; the slow start holds the spawner back.
    run::EventSpawner* spawner = nullptr;
    for (int i = 0; i < 60 * 10 && !spawner; ++i) {
      Frame();
      spawner = world->FindObjectOfType<run::EventSpawner>();
    }
    auto* ship = world->FindObjectOfType<run::Spaceship>();
    if (!spawner || !ship) {
      std::fprintf(stderr, "run_bench: the run did not start\n");
      std::exit(1);
    }
    // The run never ends here: a hit opens no revive offer and the ship flies on (it is measured,
    // not played).
    ship->revivePanel = nullptr;
    spawner->startEventCounter = 3;
    spawner->eventcounter = 30;
    spawner->IncreaseStarted = true;
    run::EventSpawner::Speed = -40;
    Frames(60 * 10);
  }
  int Fixtures() { return world->Physics().fixtureCount(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Keeps the run at its busiest: the fastest fall, the fast gun, rockets on every lane change, and
  // the pilot steering through every hit.
  void Frame() {
    run::EventSpawner::Speed = -40;
    run::Spaceship::spawnShockWaveRocket = true;
    run::Spaceship::deadoncollider = false;
    if (auto* ship = world->FindObjectOfType<run::Spaceship>())
      ship->projectileFiringPeriod = 0.18f;
    world->Input().BeginFrame();
    world->Step(kFrame);
  }
};

// The stretch searched for the busiest frame: the minute after the run has filled up.
constexpr int kStretch = 60 * 60;

struct Pinned {
  int frame = 0;  // frames after the run filled up; the busiest is the next one
  int fixtures = -1;
};

// Play depends only on the seed and the inputs, so the same frame comes back every time.
const Pinned& Busiest() {
  static const Pinned pinned = [] {
    LateRun r;
    Pinned p;
    for (int i = 0; i < kStretch; ++i) {
      r.Frame();
      if (const int n = r.Fixtures(); n > p.fixtures) p = {i, n};
    }
    return p;
  }();
  return pinned;
}

// A run just before the busiest frame.
std::unique_ptr<LateRun> BeforeBusiest() {
  auto r = std::make_unique<LateRun>();
  r->Frames(Busiest().frame);
  return r;
}

// The run after the busiest frame, for the raw step's bodies.
LateRun& AfterBusiest() {
  static std::unique_ptr<LateRun> run = [] {
    auto r = BeforeBusiest();
    r->Frame();
    return r;
  }();
  return *run;
}

void BusiestFrame(benchmark::State& state) {
  const Pinned& p = Busiest();
  int fixtures = 0, bodies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<LateRun> r = BeforeBusiest();
    state.ResumeTiming();
    r->Frame();
    state.PauseTiming();
    fixtures = r->Fixtures();
    bodies = r->world->Physics().bodyCount();
    if (fixtures != p.fixtures) {
      std::fprintf(stderr, "run_bench: the pinned frame has %d fixtures, not %d\n", fixtures,
                   p.fixtures);
      std::exit(1);
    }
    r.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = p.frame + 1;
  state.counters["bodies"] = bodies;
  state.counters["fixtures"] = fixtures;
}
// Each timing plays the run up to the frame first, so the count is fixed; BUSIEST_FRAME_TIMES
// asks for more (or fewer) than the default.
int Times() {
  const char* env = std::getenv("BUSIEST_FRAME_TIMES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 60;
}
BENCHMARK(BusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(Times());

// Every body of the frame with its fixtures, sensors and filters, stepped by Box2D alone.
void RawBox2dStep(benchmark::State& state) {
  LateRun& r = AfterBusiest();
  b2World raw({0, 0});
  int fixtures = 0;
  for (engine::Collider* c : r.world->FindObjectsOfType<engine::Collider>()) {
    engine::GameObject& o = c->gameObject();
    const engine::Vec3 p = o.Position();
    const engine::Vec3 s = o.LossyScale();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0;
    def.position.Set(p.x, p.y);
    if (engine::Rigidbody* rb = c->attachedRigidbody())
      def.linearVelocity.Set(rb->velocity().x, rb->velocity().y);
    b2Body* body = raw.CreateBody(&def);
    b2FixtureDef fd;
    fd.isSensor = true;  // the engine turns contact response off for every pair
    fd.filter.categoryBits = c->categoryBits;
    fd.filter.maskBits = c->maskBits;
    fd.density = 1;
    b2PolygonShape box;
    b2CircleShape circle;
    if (auto* bc = dynamic_cast<engine::BoxCollider*>(c)) {
      box.SetAsBox(bc->size.x * s.x / 2, bc->size.y * s.y / 2, {c->offset.x, c->offset.y}, 0);
      fd.shape = &box;
    } else if (auto* cc = dynamic_cast<engine::CircleCollider*>(c)) {
      circle.m_radius = cc->radius * std::max(s.x, s.y);
      circle.m_p.Set(c->offset.x, c->offset.y);
      fd.shape = &circle;
    } else {
      continue;
    }
    body->CreateFixture(&fd);
    ++fixtures;
  }
  for (auto _ : state) raw.Step(float(kFrame), 8, 3);
  state.counters["fixtures"] = fixtures;
}
BENCHMARK(RawBox2dStep)->Unit(benchmark::kMicrosecond);

}  // namespace
