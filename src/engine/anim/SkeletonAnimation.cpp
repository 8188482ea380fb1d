/*
 * Binds a pose and its animation tracks to a game object and lets other objects follow single
 * bones. The skeleton and the state share the same data, so they are built and replaced together.
 * A follower registers with the skeleton in Awake and caches a bone index, which SetSkeletonData
 * looks up again; rotations then go through the skeleton's pose, and LateUpdate copies them to the
 * follower's transform.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::anim {

// --- SkeletonAnimation -------------------------------------------------------------------

SkeletonAnimation::SkeletonAnimation() : SkeletonAnimation(nullptr) {}

// m_skeleton is declared first, so it copies data before m_state moves from it.
SkeletonAnimation::SkeletonAnimation(SkeletonDataPtr data) : m_skeleton(data), m_state(std::move(data)) {
  m_state.SetOwner(this);
}

void SkeletonAnimation::SetSkeletonData(SkeletonDataPtr data) {
  const ui::Color tint = m_skeleton.GetColor();
  const bool flip = m_skeleton.GetFlipX();
  // Bone rotations and the current skin are lost with the old pose; tint and mirror are carried
  // over by hand.
  m_skeleton = Skeleton(data);
  m_skeleton.SetColor(tint);
  m_skeleton.SetFlipX(flip);
  m_state.SetData(std::move(data));
  for (const engine::Ref<BoneFollower>& ref : m_lFollowers) {
    // A bone missing from the new data gives a negative index: the follower stays registered but
    // idle, and a later data change can find its bone again.
    if (BoneFollower* follower = ref.Get()) follower->m_iBone = GetSkeletonData().FindBoneIndex(follower->m_strBoneName);
  }
}

void SkeletonAnimation::SetAnimationName(std::string_view name) {
  if (name.empty()) {
    m_state.ClearTrack(0);
    return;
  }
  // Compares the name alone, so a changed loop flag does not restart the animation, and the queue
  // is kept.
  if (m_state.GetCurrentName(0) == name) return;
  if (GetSkeletonData().FindAnimation(name) == nullptr) return;
  m_state.SetAnimation(0, name, m_isLoop);
}

void SkeletonAnimation::SetTimeScale(float scale) { m_fTimeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f; }

void SkeletonAnimation::Awake() { m_state.SetOwner(this); }

// A scale of 0 still runs the update, so a newly set animation passes its key at time 0.
void SkeletonAnimation::Update() { m_state.Update(Time::DeltaTime() * m_fTimeScale); }

void SkeletonAnimation::AddFollower(BoneFollower& follower) { m_lFollowers.emplace_back(follower); }

void SkeletonAnimation::RemoveFollower(BoneFollower& follower) {
  std::erase_if(m_lFollowers, [&](const engine::Ref<BoneFollower>& r) { return r.RawUnchecked() == &follower; });
}

// --- BoneFollower ----------------------------------------------------------------------------

BoneFollower::BoneFollower(std::string boneName, SkeletonAnimation* skeleton)
    : m_strBoneName(std::move(boneName)), m_pSkeleton(skeleton) {}

void BoneFollower::Awake() {
  SkeletonAnimation* skeleton = m_pSkeleton.Get();
  if (skeleton == nullptr) skeleton = GetGameObject().GetComponentInParent<SkeletonAnimation>();
  // m_pSkeleton is set again after the bone is found, so a follower that failed here has nothing
  // to unregister from.
  m_pSkeleton.Reset();
  if (skeleton == nullptr) return;
  const int bone = skeleton->GetSkeletonData().FindBoneIndex(m_strBoneName);
  if (bone < 0) {
    throw SkeletonError(skeleton->GetSkeletonData().Describe() + " has no bone \"" + m_strBoneName +
                        "\" to follow");
  }
  m_pSkeleton = skeleton;
  m_iBone = bone;
  skeleton->AddFollower(*this);
}

void BoneFollower::Detach() {
  if (SkeletonAnimation* skeleton = m_pSkeleton.Get()) skeleton->RemoveFollower(*this);
  m_pSkeleton.Reset();
  m_iBone = -1;
}

void BoneFollower::OnDestroy() { Detach(); }

void BoneFollower::SetRotationZ(float degrees) {
  m_fRotationZ = degrees;
  SkeletonAnimation* skeleton = m_pSkeleton.Get();
  if (skeleton != nullptr && m_iBone >= 0) skeleton->GetSkeleton().SetBoneRotation(m_iBone, degrees);
  GetTransform().SetLocalRotationZ(degrees);
}

float BoneFollower::GetRotationZ() const {
  const SkeletonAnimation* skeleton = m_pSkeleton.Get();
  // The bone's own value wins, since the pose can be turned without this follower.
  if (skeleton != nullptr && m_iBone >= 0) return skeleton->GetSkeleton().GetBoneRotation(m_iBone);
  return m_fRotationZ;
}

void BoneFollower::LateUpdate() {
  const SkeletonAnimation* skeleton = m_pSkeleton.Get();
  if (skeleton != nullptr && m_iBone >= 0) {
    GetTransform().SetLocalRotationZ(skeleton->GetSkeleton().GetBoneRotation(m_iBone));
  }
}

}  // namespace engine::anim
