#pragma once
// The skeletal-animation component: a skeleton's pose state and its animation tracks on a
// game object, advanced once per frame. Data and state only; a renderer reads it.
//
// Sections: SkeletonAnimation (data, tracks, the track-0 animation name, time scale, pose,
// tint, listeners, bone followers), BoneFollower.
//
// Each frame, in the engine's Update pass, the tracks move on by the frame's scaled delta
// time (Time::DeltaTime) times the component's own time scale, and the events that passed
// are delivered (AnimationState.h has the timing). A disabled component or an inactive
// object does not advance.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkinTarget.h"
#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"

namespace engine::anim {

class BoneFollower;

class SkeletonAnimation : public engine::Component, public SkinTarget, public Tintable {
 public:
  /// A component without data (no animations, skins or slots) until SetSkeletonData.
  SkeletonAnimation();
  explicit SkeletonAnimation(SkeletonDataPtr data);

  /// New data: the pose goes back to setup, every track is cleared, the tint stays.
  void SetSkeletonData(SkeletonDataPtr data);
  const SkeletonData& GetSkeletonData() const { return m_skeleton.GetData(); }
  const SkeletonDataPtr& GetSkeletonDataPtr() const { return m_skeleton.GetDataPtr(); }
  Skeleton& GetSkeleton() { return m_skeleton; }
  const Skeleton& GetSkeleton() const { return m_skeleton; }
  AnimationState& GetState() { return m_state; }
  const AnimationState& GetState() const { return m_state; }

  // --- tracks -------------------------------------------------------------------------
  /// See AnimationState: an unknown animation throws SkeletonError.
  void SetAnimation(int track, std::string_view name, bool loop) { m_state.SetAnimation(track, name, loop); }
  void AddAnimation(int track, std::string_view name, bool loop, float delay) {
    m_state.AddAnimation(track, name, loop, delay);
  }
  void ClearTrack(int track) { m_state.ClearTrack(track); }
  void ClearTracks() { m_state.ClearTracks(); }
  /// Name of the current animation of a track; empty when none.
  std::string_view GetCurrentAnimationName(int track = 0) const { return m_state.GetCurrentName(track); }
  bool IsCurrentLoop(int track = 0) const { return m_state.IsLoop(track); }
  float GetTrackTime(int track = 0) const { return m_state.GetTrackTime(track); }
  /// Seconds of the named animation in this skeleton's data; 0 when it has none.
  float GetAnimationDuration(std::string_view name) const { return GetSkeletonData().GetAnimationDuration(name); }
  bool HasAnimation(std::string_view name) const { return GetSkeletonData().FindAnimation(name) != nullptr; }

  // --- the track-0 animation by name ------------------------------------------------------
  /// Plays `name` on track 0 with the loop flag below, unless track 0 already plays it
  /// (then nothing changes). An empty name clears track 0. A name the data lacks changes
  /// nothing (the duration of such an animation reads 0).
  void SetAnimationName(std::string_view name);
  /// Name of the current animation of track 0.
  std::string_view GetAnimationName() const { return m_state.GetCurrentName(0); }
  /// The loop flag SetAnimationName plays with (default true); it does not change the
  /// entry already playing.
  void SetLoop(bool loop) { m_isLoop = loop; }
  bool GetLoop() const { return m_isLoop; }

  /// Speed of this skeleton's time, multiplied into the frame delta (default 1; negative
  /// or not finite counts as 0).
  void SetTimeScale(float scale);
  float GetTimeScale() const { return m_fTimeScale; }

  // --- pose ---------------------------------------------------------------------------
  void SetSkin(std::string_view skinName) override { m_skeleton.SetSkin(skinName); }
  std::string_view GetSkinName() const { return m_skeleton.GetSkinName(); }
  void SetAttachment(std::string_view slotName, std::string_view attachmentName) override {
    m_skeleton.SetAttachment(slotName, attachmentName);
  }
  std::string_view GetAttachment(std::string_view slotName) const { return m_skeleton.GetAttachment(slotName); }
  bool GetFlipX() const { return m_skeleton.GetFlipX(); }
  void SetFlipX(bool flip) { m_skeleton.SetFlipX(flip); }

  // --- tint ---------------------------------------------------------------------------
  /// Tint of the whole skeleton; the alpha stays.
  void SetColor(float r, float g, float b) { m_skeleton.SetColor(r, g, b); }
  ui::Color GetColor() const { return m_skeleton.GetColor(); }
  void SetAlpha(float alpha) { m_skeleton.SetAlpha(alpha); }
  float GetAlpha() const { return m_skeleton.GetAlpha(); }
  ui::Color GetTint() const override { return m_skeleton.GetColor(); }
  void SetTint(ui::Color color) override { m_skeleton.SetColor(color); }

  // --- events -------------------------------------------------------------------------
  /// Events and completions of every track (AnimationState.h).
  AnimationListenerHandle AddListener(AnimationListener listener) { return m_state.AddListener(std::move(listener)); }
  void RemoveListener(AnimationListenerHandle handle) { m_state.RemoveListener(handle); }

  // --- bone followers -----------------------------------------------------------------
  /// The followers attached to this skeleton, in the order they were attached (a
  /// follower leaves the list when it is destroyed).
  const std::vector<engine::Ref<BoneFollower>>& GetBoneFollowers() const { return m_lFollowers; }

  /// Moves the tracks on by `dt` seconds of this skeleton's time (already scaled); what
  /// the engine's Update does with Time::DeltaTime() * GetTimeScale().
  void Advance(float dt) { m_state.Update(dt); }

  void Awake() override;
  void Update() override;

 private:
  friend class BoneFollower;
  void AddFollower(BoneFollower& follower);
  void RemoveFollower(BoneFollower& follower);

  Skeleton m_skeleton;
  AnimationState m_state;
  bool m_isLoop = true;
  float m_fTimeScale = 1.0f;
  std::vector<engine::Ref<BoneFollower>> m_lFollowers;
};

/// Keeps its object on a bone of a skeleton: the rotation set here is the bone's rotation
/// about the view axis, and the object's local rotation follows it every frame (late
/// update). The skeleton is the one given, or the first in the object's parents.
class BoneFollower : public engine::Component {
 public:
  explicit BoneFollower(std::string boneName, SkeletonAnimation* skeleton = nullptr);

  const std::string& GetBoneName() const { return m_strBoneName; }
  /// The skeleton followed, or null when none is found or it is gone.
  SkeletonAnimation* GetSkeletonAnimation() const { return m_pSkeleton.Get(); }
  /// Sets the bone's rotation about the view axis (degrees) and the object's local
  /// rotation at once. Without a skeleton only the object turns.
  void SetRotationZ(float degrees);
  float GetRotationZ() const;

  /// Attaches to the skeleton. A bone the skeleton lacks throws SkeletonError (the
  /// follower then stays detached).
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class SkeletonAnimation;
  void Detach();

  std::string m_strBoneName;
  engine::Ref<SkeletonAnimation> m_pSkeleton;
  int m_iBone = -1;
  float m_fRotationZ = 0.0f;
};

}  // namespace engine::anim
