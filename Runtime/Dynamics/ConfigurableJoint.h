/*
 * Declares the configurable joint on top of Joint, with getters and setters for every setting and
 * the serialization that stores them. Setters differ by what a change needs: motions, limits,
 * drives and projection refill a live joint, and the world-space flag rebuilds it. Axis and anchor
 * changes go through the frame update, and drive targets are written to the kit directly. Transfer
 * writes the base joint first, then the frame, then the fields in a fixed order, and the break
 * limits last.
 */
#pragma once
// ConfigurableJoint: the kit's six-degree joint almost field for field. Each
// linear and angular motion is locked, limited or free; soft limits bound
// the linear motion and the three angles; six drives pull toward target
// positions, rotations and velocities; projection corrects large errors.
// The frame is the primary axis (twist, angular X) and the secondary axis
// (angular Y), in the game object's local space or, configured in world
// space, as world directions with the kit's actors exchanged.
#include "Runtime/Dynamics/Joint.h"

namespace Vorlan
{

class ConfigurableJoint : public Joint
{
	REGISTER_DERIVED_CLASS(ConfigurableJoint, Joint)
	DECLARE_OBJECT_SERIALIZE(ConfigurableJoint)

	explicit ConfigurableJoint(ObjectCreationMode mode) : Joint(mode) {}

	// There is nothing to set up or tear down per class.
	static void InitializeClass() {}
	static void CleanupClass() {}

	void Reset() override;
	// Gives the world anchor plus the axis and secondary axis, passed through OrthoNormalize, from
	// either the local or the world-space settings.
	void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
	void SetAxis(const Vector3f& axis) override;
	void SetAnchor(const Vector3f& anchor) override;
	// Reuses a simulating joint's state when it can and creates a new kit joint otherwise.
	void Create() override;
	// Unlike the other setters this one is virtual, and it goes through the same frame update as
	// SetAxis.
	virtual void SetSecondaryAxis(const Vector3f& axis);

	// Motion values are stored as ints and cast to the kit's motion type only when the descriptor
	// is filled.
	int GetXMotion() const { return m_XMotion; }
	int GetYMotion() const { return m_YMotion; }
	int GetZMotion() const { return m_ZMotion; }
	int GetAngularXMotion() const { return m_AngularXMotion; }
	int GetAngularYMotion() const { return m_AngularYMotion; }
	int GetAngularZMotion() const { return m_AngularZMotion; }
	const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
	const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
	const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
	const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
	const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }
	const JointDrive& GetXDrive() const { return m_XDrive; }
	const JointDrive& GetYDrive() const { return m_YDrive; }
	const JointDrive& GetZDrive() const { return m_ZDrive; }
	const JointDrive& GetAngularXDrive() const { return m_AngularXDrive; }
	const JointDrive& GetAngularYZDrive() const { return m_AngularYZDrive; }
	const JointDrive& GetSlerpDrive() const { return m_SlerpDrive; }
	int GetRotationDriveMode() const { return m_RotationDriveMode; }
	int GetProjectionMode() const { return m_ProjectionMode; }
	float GetProjectionDistance() const { return m_ProjectionDistance; }
	float GetProjectionAngle() const { return m_ProjectionAngle; }
	bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
	const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
	const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
	const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
	const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
	const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

	// Each setter stores the value, marks the object dirty and refills a simulating kit joint in
	// place.
	void SetXMotion(int motion) { m_XMotion = motion; ApplyKeepConfigurationSpace(); }
	void SetYMotion(int motion) { m_YMotion = motion; ApplyKeepConfigurationSpace(); }
	void SetZMotion(int motion) { m_ZMotion = motion; ApplyKeepConfigurationSpace(); }
	void SetAngularXMotion(int motion) { m_AngularXMotion = motion; ApplyKeepConfigurationSpace(); }
	void SetAngularYMotion(int motion) { m_AngularYMotion = motion; ApplyKeepConfigurationSpace(); }
	void SetAngularZMotion(int motion) { m_AngularZMotion = motion; ApplyKeepConfigurationSpace(); }
	void SetLinearLimit(const SoftJointLimit& limit) { m_LinearLimit = limit; ApplyKeepConfigurationSpace(); }
	void SetLowAngularXLimit(const SoftJointLimit& limit) { m_LowAngularXLimit = limit; ApplyKeepConfigurationSpace(); }
	void SetHighAngularXLimit(const SoftJointLimit& limit) { m_HighAngularXLimit = limit; ApplyKeepConfigurationSpace(); }
	void SetAngularYLimit(const SoftJointLimit& limit) { m_AngularYLimit = limit; ApplyKeepConfigurationSpace(); }
	void SetAngularZLimit(const SoftJointLimit& limit) { m_AngularZLimit = limit; ApplyKeepConfigurationSpace(); }
	void SetXDrive(const JointDrive& drive) { m_XDrive = drive; ApplyKeepConfigurationSpace(); }
	void SetYDrive(const JointDrive& drive) { m_YDrive = drive; ApplyKeepConfigurationSpace(); }
	void SetZDrive(const JointDrive& drive) { m_ZDrive = drive; ApplyKeepConfigurationSpace(); }
	void SetAngularXDrive(const JointDrive& drive) { m_AngularXDrive = drive; ApplyKeepConfigurationSpace(); }
	void SetAngularYZDrive(const JointDrive& drive) { m_AngularYZDrive = drive; ApplyKeepConfigurationSpace(); }
	void SetSlerpDrive(const JointDrive& drive) { m_SlerpDrive = drive; ApplyKeepConfigurationSpace(); }
	void SetRotationDriveMode(int mode) { m_RotationDriveMode = mode; ApplyKeepConfigurationSpace(); }
	void SetProjectionMode(int mode) { m_ProjectionMode = mode; ApplyKeepConfigurationSpace(); }
	void SetProjectionDistance(float distance) { m_ProjectionDistance = distance; ApplyKeepConfigurationSpace(); }
	void SetProjectionAngle(float degrees) { m_ProjectionAngle = degrees; ApplyKeepConfigurationSpace(); }
	// Rebuilds the kit joint, since the actor order depends on this flag.
	void SetConfiguredInWorldSpace(bool worldSpace);
	// The target setters push the value to the kit joint at once.
	void SetTargetPosition(const Vector3f& position);
	void SetTargetRotation(const Quaternionf& rotation);
	void SetTargetVelocity(const Vector3f& velocity);
	void SetTargetAngularVelocity(const Vector3f& velocity);

	// The settings of every field but the frames and actors into the descriptor.
	void SetupD6Desc(NxD6JointDesc& desc) const;

private:
	// A simulating kit joint takes the new settings in place.
	void ApplyKeepConfigurationSpace();
	// Marks the object dirty, releases the kit joint and recreates it only while the component is
	// active.
	void ApplyRebuildConfigurationSpace();
	// Shared by SetAxis, SetSecondaryAxis and SetAnchor.
	void UpdateAxes(int flags);
	// Returns null both when there is no kit joint and when the kit joint is not a six-degree one.
	NxD6Joint* Kit() const { return m_NxJoint ? m_NxJoint->isD6Joint() : nullptr; }

	// Construction gives every field a defined value (Reset gives the
	// documented ones), so that nothing reaches the kit undefined.
	int m_XMotion = 0, m_YMotion = 0, m_ZMotion = 0;
	int m_AngularXMotion = 0, m_AngularYMotion = 0, m_AngularZMotion = 0;
	SoftJointLimit m_LinearLimit;
	// Low and high may be stored in either order, because SetupD6Desc swaps them so the kit gets
	// low below high.
	SoftJointLimit m_LowAngularXLimit, m_HighAngularXLimit;
	// The Y limit feeds swing1 and the Z limit feeds swing2.
	SoftJointLimit m_AngularYLimit, m_AngularZLimit;
	JointDrive m_XDrive, m_YDrive, m_ZDrive;
	// Feeds the kit's swing drive, while the angular X drive below feeds twist.
	JointDrive m_AngularYZDrive;
	JointDrive m_AngularXDrive;
	// Used when the rotation drive mode is nonzero, which sets the slerp flag.
	JointDrive m_SlerpDrive;
	// Cast directly to the kit's projection mode.
	int m_ProjectionMode = 0;
	float m_ProjectionDistance = 0.0f;
	// Kept in degrees and converted for the kit in SetupD6Desc.
	float m_ProjectionAngle = 0.0f;
	int m_RotationDriveMode = 0;
	// When true, the axes are world directions and a newly created joint has its actors swapped.
	bool m_ConfiguredInWorldSpace = false;
	// The targets are copied into the descriptor on Create and pushed live by their setters.
	Vector3f m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
	Quaternionf m_TargetRotation = Quaternionf::identity();
	Vector3f m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
	Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
	// Points up by default, and Reset sets it to the same value again.
	Vector3f m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
};

template<class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
	// Base joint data comes first, then the shared frame transfer for anchor and axis.
	Super::Transfer(transfer);
	TransferJointFrame(transfer, &m_Anchor, &m_Axis);
	transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
	transfer.Transfer(m_XMotion, "m_XMotion");
	transfer.Transfer(m_YMotion, "m_YMotion");
	transfer.Transfer(m_ZMotion, "m_ZMotion");
	transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
	transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
	transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
	transfer.Transfer(m_LinearLimit, "m_LinearLimit");
	transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
	transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
	transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
	transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
	transfer.Transfer(m_TargetPosition, "m_TargetPosition");
	transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
	transfer.Transfer(m_XDrive, "m_XDrive");
	transfer.Transfer(m_YDrive, "m_YDrive");
	transfer.Transfer(m_ZDrive, "m_ZDrive");
	transfer.Transfer(m_TargetRotation, "m_TargetRotation");
	transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
	transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
	transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
	transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
	transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
	transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
	transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
	transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
	transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
	// Align is called after the last bool field and before the break limits are transferred.
	transfer.Align();
	TransferJointBreakLimits(transfer, m_BreakForce, m_BreakTorque);
}

} // namespace Vorlan
