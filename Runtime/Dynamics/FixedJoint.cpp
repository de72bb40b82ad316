/*
 * Locks all six degrees of freedom of the kit's six-degree joint. Changing the axis or anchor
 * later only recomputes that part of a live joint's frames.
 */
#include "Runtime/Dynamics/FixedJoint.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace Vorlan
{

void FixedJoint::Create()
{
	NxD6JointDesc desc;
	desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
	desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
	// The fill adds nothing, because the locked motions are this type's only settings.
	CreateWithDesc(desc, [](NxD6JointDesc&) {});
}

void FixedJoint::SetAxis(const Vector3f& axis)
{
	m_Axis = axis;
	SetDirty();
	UpdateFrames<NxD6JointDesc>(1, [](NxD6JointDesc&) {});
}

void FixedJoint::SetAnchor(const Vector3f& anchor)
{
	m_Anchor = anchor;
	SetDirty();
	UpdateFrames<NxD6JointDesc>(2, [](NxD6JointDesc&) {});
}

IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

} // namespace Vorlan
