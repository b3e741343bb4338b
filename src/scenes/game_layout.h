#pragma once
// Where things sit in the ranked run, in world units (the camera shows 18 across; 32 tall on a
// 9:16 screen, 42 on a 9:21 one). The ship's lane line is chosen so that an obstacle whose centre
// is at y = -13.8 or lower has passed the ship: its centre is then 1.8 below the ship's, and the
// ship's body is only 2.4 tall.
namespace scenes::layout {

inline constexpr float kShipY = -12;
inline constexpr float kShipColliderW = 2.0f, kShipColliderH = 2.4f;
inline constexpr float kNearMissSensorW = 6.4f, kNearMissSensorH = 3.0f;
inline constexpr float kSpawnerY = 24;         // above the tallest view (21)
inline constexpr float kEventShredderY = -27;  // below the tallest view (-21)
inline constexpr float kBulletShredderY = 23;  // where the projectiles leave the view at the top
inline constexpr float kViewWidth = 18;
inline constexpr float kLayoutHeight = 36;  // the events are built for an 18 x 36 view
inline constexpr float kEventShredderH = 4;

// Half the height the camera shows on a screen of w x h pixels (it shows kViewWidth across).
inline float HalfViewHeight(int w, int h) {
  return w > 0 && h > 0 ? 0.5f * kViewWidth * h / w : kLayoutHeight / 2;
}

// The event remover's height for the run's view: an event `drawnHeight` tall in the layout (the
// spawner stretches it to the view) has left the view whole when its lowest part reaches the
// remover, with a unit to spare.
inline float SpawnerY(float halfView) {
  // The lowest edge of a stretched event hangs about 2 layout units below its root.
  const float y = halfView + 2 * (2 * halfView / kLayoutHeight);
  return y > kSpawnerY ? y : kSpawnerY;
}

inline float EventShredderY(float halfView, float drawnHeight) {
  const float stretch = 2 * halfView / kLayoutHeight;
  const float y = -halfView - drawnHeight * stretch - kEventShredderH / 2 - 1;
  return y < kEventShredderY ? y : kEventShredderY;
}

// Collision filter: each collider meets only the kinds some component reacts to, which keeps the
// broad phase small in a busy run.
inline constexpr unsigned short kCatEvent = 1;     // obstacles and scoring triggers
inline constexpr unsigned short kCatNearMiss = 2;  // near-miss strips and the ship's sensor
inline constexpr unsigned short kCatShip = 4;
inline constexpr unsigned short kCatShot = 8;      // projectiles and rockets
inline constexpr unsigned short kCatPickup = 16;   // power-ups and candies
inline constexpr unsigned short kCatRemover = 32;  // the event and projectile removers
inline constexpr unsigned short kCatSolid = 64;    // the bodies of birds and special bars (contact)

inline constexpr unsigned short kMaskObstacle = kCatShip | kCatShot | kCatPickup | kCatRemover;
inline constexpr unsigned short kMaskScoreCollider = kCatShip | kCatRemover;
inline constexpr unsigned short kMaskNearMiss = kCatNearMiss;
inline constexpr unsigned short kMaskShip = kCatEvent | kCatPickup;
inline constexpr unsigned short kMaskShot = kCatEvent | kCatRemover;
inline constexpr unsigned short kMaskPickup = kCatEvent | kCatShip | kCatPickup | kCatRemover;
inline constexpr unsigned short kMaskEventShredder = kCatEvent | kCatPickup;
inline constexpr unsigned short kMaskBulletShredder = kCatShot;
// Solid against solid only: the ship's body touches the solid obstacles, and nothing else hears it.
inline constexpr unsigned short kMaskShipSolid = kCatSolid;
inline constexpr unsigned short kMaskSolid = kCatShip;

}  // namespace scenes::layout
