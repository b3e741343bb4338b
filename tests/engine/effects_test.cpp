// Particles, animation clips and the animator, and audio through the port.
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "fixture.h"

namespace enginetest {
namespace {

using engine::AnimProperty;
using engine::Ease;
using engine::GameObject;
using engine::ParticleSystem;

// ---- particles ----

class ParticleTest : public WorldTest {
 protected:
  ParticleSystem& Emitter(GameObject& o) {
    auto& ps = o.AddComponent<ParticleSystem>();
    // Longer than the tests that keep it, so a particle count is the total emitted so far; tests
    // about expiry set a shorter life.
    ps.startLifetime = {5, 5};
    return ps;
  }
};

TEST_F(ParticleTest, EmitsAtItsRateWhilePlaying) {
  ParticleSystem& ps = Emitter(Make("fx"));
  ps.emissionRate = 10;
  EXPECT_TRUE(ps.isPlaying());  // plays on creation
  // 10 a second is less than one a frame (10 / 64), so the emitter has to carry the fraction over
  // between frames. The default frame of 1/64 s is exact in binary, so 64 of them make exactly one
  // second.
  StepFrames(64);               // one second
  EXPECT_EQ(ps.particleCount(), 10);
  StepFrames(32);
  EXPECT_EQ(ps.particleCount(), 15);
}

TEST_F(ParticleTest, BurstComesAtItsTimeAndAOnceCycleStopsAtItsEnd) {
  ParticleSystem& ps = Emitter(Make("fx"));
  ps.emissionRate = 0;
  ps.bursts = {{0.5f, 7}};
  ps.loop = false;
  // 0.5 s is 32 frames of 1/64 s, so the burst is due on the 32nd and not by the 31st.
  StepFrames(31);
  EXPECT_EQ(ps.particleCount(), 0);
  StepFrames(1);
  EXPECT_EQ(ps.particleCount(), 7);
  StepFrames(32);
  EXPECT_FALSE(ps.isPlaying());
  StepFrames(64);
  EXPECT_EQ(ps.particleCount(), 7);  // no second burst
}

TEST_F(ParticleTest, StopEndsEmissionAndLiveParticlesFinishUnlessCleared) {
  ParticleSystem& ps = Emitter(Make("fx"));
  ps.emissionRate = 64;
  ps.startLifetime = {0.5f, 0.5f};
  // One particle a frame, each living 32 frames. After 16 frames and 8 more the oldest is about 24
  // frames old, so none has gone; after a further 32 even the youngest is past its life.
  StepFrames(16);
  ps.Stop();
  const int live = ps.particleCount();
  EXPECT_GT(live, 0);
  StepFrames(8);
  EXPECT_EQ(ps.particleCount(), live);  // none added, none yet expired
  StepFrames(32);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  StepFrames(8);
  EXPECT_GT(ps.particleCount(), 0);
  ps.Stop(true);
  // No frame is stepped in between: Stop(true) removes the particles itself.
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

struct StopActionCase {
  const char* name;
  engine::ParticleStopAction action;
  bool shownAfter;
  bool existsAfter;
};

class StopActionTest : public ParticleTest, public ::testing::WithParamInterface<StopActionCase> {};

TEST_P(StopActionTest, FinishedEmitterDealsWithItsOwnObject) {
  GameObject& fx = Make("fx");
  engine::Ref<GameObject> ref = &fx;
  ParticleSystem& ps = Emitter(fx);
  ps.loop = false;
  ps.duration = 0.25f;
  ps.emissionRate = 64;
  ps.startLifetime = {0.25f, 0.25f};
  ps.stopAction = GetParam().action;
  // 16 frames of emission, then 16 of life for the last particle: at frame 24 the emitter is done
  // but not empty, and the stop action must wait. By frame 64 it has run.
  StepFrames(24);  // emitting, then its last particles still flying
  ASSERT_TRUE(ref);
  EXPECT_TRUE(fx.activeSelf());
  EXPECT_GT(ps.particleCount(), 0);
  StepFrames(40);
  // The Ref turns false once its object is destroyed, so fx may be touched below only while it is
  // true.
  EXPECT_EQ(static_cast<bool>(ref), GetParam().existsAfter);
  if (ref) {
    EXPECT_EQ(fx.activeSelf(), GetParam().shownAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, StopActionTest,
    ::testing::Values(StopActionCase{"None", engine::ParticleStopAction::None, true, true},
                      StopActionCase{"Disable", engine::ParticleStopAction::Disable, false, true},
                      StopActionCase{"Destroy", engine::ParticleStopAction::Destroy, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, ParticlesAreDrawnAndNeverDrawFromTheGamesGenerator) {
  // Seeded like the fixture's world, so one draw taken by the particles would shift the numbers
  // compared below.
  engine::World reference(7);
  Make("camera").AddComponent<engine::Camera>();
  ParticleSystem& ps = Emitter(Make("fx"));
  ps.emissionRate = 0;
  ps.Emit(5);
  StepFrames(1);
  EXPECT_EQ(ps.particleCount(), 5);
  EXPECT_FALSE(render.last.commands.empty());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(world.Rng().NextU64(), reference.Rng().NextU64());
}

// ---- animation ----

TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsTheEnds) {
  engine::AnimationCurve curve{
      "", AnimProperty::PositionX, {{0, 0}, {1, 10}, {2, 4}}, Ease::Linear};
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 7);
  EXPECT_FLOAT_EQ(curve.Evaluate(3), 4);
  curve.ease = Ease::Step;
  EXPECT_FLOAT_EQ(curve.Evaluate(0.99f), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10);
  curve.ease = Ease::Smooth;
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
  // Smooth is 3t^2 - 2t^3: 0.1875 - 0.03125 = 0.15625 at a quarter. At the half it equals Linear,
  // so only this point tells the two apart.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 10 * 0.15625f);
}

class AnimationTest : public WorldTest {
 protected:
  static engine::ClipPtr Slide() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "slide";
    // Position moves the object that holds the Animation; the other two curves find its child
    // named bar.
    clip->Add("", AnimProperty::PositionX, {{0, 0}, {1, 10}}, Ease::Linear)
        .Add("bar", AnimProperty::FillAmount, {{0, 0}, {1, 2}}, Ease::Linear)
        .Add("bar", AnimProperty::Alpha, {{0, 1}, {1, 0}}, Ease::Linear);
    return clip;
  }
};

TEST_F(AnimationTest, ClipPlayedByNameSamplesItsKeysOnTheObjectAndItsChildren) {
  GameObject& panel = Make("panel");
  GameObject& bar = Make("bar", &panel);
  auto& image = bar.AddComponent<engine::Image>();
  auto& anim = panel.AddComponent<engine::Animation>();
  anim.AddClip(Slide());
  EXPECT_FALSE(anim.Play("missing"));
  EXPECT_FALSE(anim.isPlaying());

  panel.transform.localPosition.x = 99;
  ASSERT_TRUE(anim.Play("slide"));
  EXPECT_FLOAT_EQ(panel.transform.localPosition.x, 0);  // its first keys, at once
  EXPECT_FLOAT_EQ(image.fillAmount, 0);
  StepFrames(16);  // a quarter of a second
  EXPECT_NEAR(panel.transform.localPosition.x, 2.5, 1e-4);
  EXPECT_NEAR(image.fillAmount, 0.5, 1e-4);
  EXPECT_NEAR(image.color.a, 0.75, 1e-4);
  EXPECT_TRUE(anim.IsPlaying("slide"));
  StepFrames(32);
  EXPECT_NEAR(image.fillAmount, 1, 1e-6);  // the key says 1.5: clamped
  // 80 frames are 1.25 s, past the one-second clip: the last keys stay in place and playing ends.
  StepFrames(32);
  EXPECT_FLOAT_EQ(panel.transform.localPosition.x, 10);
  EXPECT_FLOAT_EQ(image.fillAmount, 1);
  EXPECT_FALSE(anim.isPlaying());
}

TEST_F(AnimationTest, AnimatorTriggersMoveItAlongAndWaitForAStateThatTakesThem) {
  GameObject& door = Make("door");
  auto open = std::make_shared<engine::AnimationClip>();
  open->name = "open";
  open->Add("", AnimProperty::RotationZ, {{0, 0}, {0.5f, 90}}, Ease::Linear);
  auto& animator = door.AddComponent<engine::Animator>();
  // Name, clip, and the state to enter when the clip ends: "opening" runs for 0.5 s and goes to
  // "open" without a trigger.
  animator.states = {{"closed", nullptr, ""}, {"opening", open, "open"}, {"open", nullptr, ""}};
  animator.transitions = {{"closed", "Open", "opening"}, {"open", "Close", "closed"}};
  animator.entry = "closed";
  // Added after the fields are set, as scene code does: Awake enters the entry state.
  GameObject& other = Make("other");
  // The copy has its states and entry before its own Awake; door's animator was added while they
  // were still unset.
  other.AddComponent<engine::Animator>(animator);
  engine::Animator& a = *other.GetComponent<engine::Animator>();
  EXPECT_EQ(a.currentState(), "closed");

  a.SetTrigger("Close");  // nothing takes it in "closed": it waits
  StepFrames(4);
  EXPECT_EQ(a.currentState(), "closed");
  a.SetTrigger("Open");
  StepFrames(1);
  EXPECT_EQ(a.currentState(), "opening");  // and that frame already counts in the state
  // With the frame above this makes 16, or 0.25 s: half of the clip's 0.5 s, so half of 90
  // degrees. The 32nd frame, two steps on, ends the clip.
  StepFrames(15);
  EXPECT_NEAR(other.transform.localEulerAngles.z, 45, 1e-3);
  StepFrames(15);
  EXPECT_EQ(a.currentState(), "opening");
  StepFrames(1);
  EXPECT_EQ(a.currentState(), "open");
  EXPECT_FLOAT_EQ(other.transform.localEulerAngles.z, 90);
  StepFrames(1);
  EXPECT_EQ(a.currentState(), "closed");  // the waiting "Close" was taken by "open"
}

// ---- audio ----

TEST_F(WorldTest, OneShotsReachThePortWithTheirVolume) {
  world.Audio().PlayOneShot("laser", 0.5f);
  world.Audio().PlayClipAtPoint("boom", {3, 4, 0}, 0.8f);
  world.Audio().PlayOneShot("");
  ASSERT_EQ(audio.shots.size(), 2u);
  EXPECT_EQ(audio.shots[0].clip, "laser");
  EXPECT_FLOAT_EQ(audio.shots[0].volume, 0.5f);
  EXPECT_EQ(audio.shots[1].clip, "boom");
  EXPECT_FLOAT_EQ(audio.shots[1].volume, 0.8f);
}

TEST_F(WorldTest, MusicSourcePlaysStopsAndStopsWhenDestroyed) {
  GameObject& music = Make("music");
  // Filled in before it is added, because playOnAwake acts during AddComponent: the source plays
  // before a frame is stepped.
  engine::AudioSource proto;
  proto.clip = "theme";
  proto.playOnAwake = true;
  auto& source = music.AddComponent<engine::AudioSource>(proto);
  EXPECT_TRUE(source.isPlaying());
  ASSERT_EQ(audio.playing.size(), 1u);
  EXPECT_EQ(audio.playing.begin()->second, "theme");
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio.playing.empty());
  // Playing again, so that the destroy below has something to stop.
  source.Play();
  EXPECT_EQ(audio.playing.size(), 1u);
  world.Destroy(music);
  StepFrames(1);
  EXPECT_TRUE(audio.playing.empty());
}

TEST_F(WorldTest, GlobalPauseReachesThePortAndAPortSetLater) {
  world.Audio().SetPaused(true);
  EXPECT_TRUE(audio.paused);
  EXPECT_TRUE(world.Audio().paused());
  backend::null::NullAudio later;
  // SetPort hands the current pause to the new port; without that it would go on sounding through
  // a paused game.
  world.Audio().SetPort(&later);
  EXPECT_TRUE(later.paused);
  world.Audio().SetPaused(false);
  EXPECT_FALSE(later.paused);
  // later dies at the end of this test, before the fixture's world, which would otherwise keep a
  // pointer to it.
  world.Audio().SetPort(&audio);
}

}  // namespace
}  // namespace enginetest
