/*
 * Sets up the kit distance joint behind a spring joint. Create fills in the spring, the damper and
 * both distance limits. Each setter stores its value, marks the object dirty and sends only that
 * value to a live joint, while axis and anchor changes rebuild the joint frames through
 * UpdateFrames.
 */
#include "Runtime/Dynamics/SpringJoint.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace Vorlan
{

void SpringJoint::Reset()
{
	Super::Reset();
	m_MinDistance = 0.0f;
	m_MaxDistance = 0.5f;
	m_Spring = 2.0f;
	m_Damper = 0.2f;
}

void SpringJoint::FillDistances(NxDistanceJointDesc& desc) const
{
	// Limits given in the wrong order reach the kit sorted while the stored fields stay as set.
	// For example, min 2 and max 1 give the kit 1 and 2.
	const bool ordered = m_MinDistance <= m_MaxDistance;
	desc.minDistance = ordered ? m_MinDistance : m_MaxDistance;
	desc.maxDistance = ordered ? m_MaxDistance : m_MinDistance;
}

void SpringJoint::Create()
{
	NxDistanceJointDesc desc;
	CreateWithDesc(desc, [this](NxDistanceJointDesc& d) {
		d.spring.spring = m_Spring;
		d.spring.damper = m_Damper;
		FillDistances(d);
		// Both limits and the spring are switched on at creation, so the later setters only change
		// values.
		d.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
	});
}

void SpringJoint::SetAxis(const Vector3f& axis)
{
	m_Axis = axis;
	SetDirty();
	// The callback is empty because only the frames are rebuilt and no other setting changes.
	UpdateFrames<NxDistanceJointDesc>(1, [](NxDistanceJointDesc&) {});
}

void SpringJoint::SetAnchor(const Vector3f& anchor)
{
	m_Anchor = anchor;
	SetDirty();
	UpdateFrames<NxDistanceJointDesc>(2, [](NxDistanceJointDesc&) {});
}

void SpringJoint::SetSpring(float spring)
{
	m_Spring = spring;
	SetDirty();
	UpdateKitJoint<NxDistanceJointDesc>([this](NxDistanceJointDesc& d) { d.spring.spring = m_Spring; });
}

void SpringJoint::SetDamper(float damper)
{
	m_Damper = damper;
	SetDirty();
	UpdateKitJoint<NxDistanceJointDesc>([this](NxDistanceJointDesc& d) { d.spring.damper = m_Damper; });
}

void SpringJoint::SetMinDistance(float distance)
{
	m_MinDistance = distance;
	SetDirty();
	// Both limits are filled again, because changing one can swap which value counts as the
	// minimum.
	UpdateKitJoint<NxDistanceJointDesc>([this](NxDistanceJointDesc& d) { FillDistances(d); });
}

void SpringJoint::SetMaxDistance(float distance)
{
	m_MaxDistance = distance;
	SetDirty();
	UpdateKitJoint<NxDistanceJointDesc>([this](NxDistanceJointDesc& d) { FillDistances(d); });
}

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

} // namespace Vorlan
