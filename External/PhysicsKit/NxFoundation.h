#pragma once
// The physics kit's value types, enumerations and the interfaces the engine
// implements for it (allocator, output stream, byte stream). The kit is our
// own layer over Bullet: single precision, single-threaded, every step
// synchronous on the calling thread.
#include <cmath>
#include <cstdint>
#include <cstddef>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Quaternion.h"

typedef uint8_t NxU8;
typedef uint16_t NxU16;
typedef uint32_t NxU32;
typedef int32_t NxI32;
typedef float NxReal;
typedef float NxF32;
typedef double NxF64;

typedef Vector3f NxVec3;
typedef Quaternionf NxQuat;
typedef NxU16 NxActorGroup;
typedef NxU16 NxCollisionGroup;   // 0..31: shape groups, one bit each in query masks
typedef NxU16 NxMaterialIndex;

// The kit's version word: 2.6.0. NxCreatePhysicsSDK refuses another major or minor version.
const NxU32 NX_PHYSICS_SDK_VERSION = 0x02060000;

// The largest finite float: the kit's stand-in for an unbounded distance.
const NxReal NX_MAX_REAL = 3.4028234663852886e38f;

inline bool NxIsFinite(float f) { return std::isfinite(f); }
inline bool NxIsFinite(const NxVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool NxIsFinite(const NxQuat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A 3x3 matrix, row-major: m[row][column]. Vectors are columns (M * v).
class NxMat33
{
public:
	float m[3][3];

	NxMat33() { id(); }
	explicit NxMat33(const NxQuat& q) { fromQuat(q); }

	void id();
	void zero();
	// The rotation of a unit quaternion.
	void fromQuat(const NxQuat& q);
	// The unit quaternion of a rotation matrix (trace method).
	void toQuat(NxQuat& q) const;
	NxVec3 getRow(int row) const { return NxVec3(m[row][0], m[row][1], m[row][2]); }
	NxVec3 getColumn(int column) const { return NxVec3(m[0][column], m[1][column], m[2][column]); }
	void setColumn(int column, const NxVec3& v) { m[0][column] = v.x; m[1][column] = v.y; m[2][column] = v.z; }
	NxMat33 transposed() const;
	bool isFinite() const;

	NxVec3 operator*(const NxVec3& v) const
	{
		return NxVec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
			m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
			m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
	}
	NxMat33 operator*(const NxMat33& r) const;
};

// A rigid pose: rotation M, then translation t (p' = M * p + t).
class NxMat34
{
public:
	NxMat33 M;
	NxVec3 t;

	NxMat34() : t(0.0f, 0.0f, 0.0f) {}
	NxMat34(const NxMat33& rotation, const NxVec3& translation) : M(rotation), t(translation) {}
	NxMat34(const NxQuat& rotation, const NxVec3& translation) : M(rotation), t(translation) {}

	void id() { M.id(); t = NxVec3(0.0f, 0.0f, 0.0f); }
	NxVec3 operator*(const NxVec3& p) const { return M * p + t; }
	NxMat34 operator*(const NxMat34& r) const { return NxMat34(M * r.M, M * r.t + t); }
	// The inverse of a rigid pose.
	NxMat34 inverseRT() const;
	bool isFinite() const { return M.isFinite() && NxIsFinite(t); }
};

// An axis-aligned box as minimum and maximum corners.
struct NxBounds3
{
	NxVec3 min, max;
	NxBounds3() : min(NX_MAX_REAL, NX_MAX_REAL, NX_MAX_REAL), max(-NX_MAX_REAL, -NX_MAX_REAL, -NX_MAX_REAL) {}
	bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
	void include(const NxVec3& p);
	void getCenter(NxVec3& center) const { center = (min + max) * 0.5f; }
	void getExtents(NxVec3& extents) const { extents = (max - min) * 0.5f; }
};

struct NxRay
{
	NxVec3 orig;
	NxVec3 dir;   // of unit length
	NxRay() {}
	NxRay(const NxVec3& o, const NxVec3& d) : orig(o), dir(d) {}
};

struct NxSphere
{
	NxVec3 center;
	NxReal radius;
	NxSphere() : radius(0.0f) {}
	NxSphere(const NxVec3& c, NxReal r) : center(c), radius(r) {}
};

struct NxSegment
{
	NxVec3 p0, p1;
	NxSegment() {}
	NxSegment(const NxVec3& a, const NxVec3& b) : p0(a), p1(b) {}
};

// The points within radius of a segment.
struct NxCapsule : public NxSegment
{
	NxReal radius;
	NxCapsule() : radius(0.0f) {}
	NxCapsule(const NxSegment& s, NxReal r) : NxSegment(s), radius(r) {}
};

enum NxShapeType : int
{
	NX_SHAPE_PLANE,
	NX_SHAPE_SPHERE,
	NX_SHAPE_BOX,
	NX_SHAPE_CAPSULE,
	NX_SHAPE_WHEEL,
	NX_SHAPE_CONVEX,
	NX_SHAPE_MESH,
	NX_SHAPE_HEIGHTFIELD,
	NX_SHAPE_COUNT
};

// Which shapes a scene query considers.
enum NxShapesType : int
{
	NX_STATIC_SHAPES = 1,
	NX_DYNAMIC_SHAPES = 2,
	NX_ALL_SHAPES = NX_STATIC_SHAPES | NX_DYNAMIC_SHAPES
};

// How a force or torque changes a body: force and acceleration act over the
// next step, impulse and velocity change at once, the smoothed kinds spread
// the impulse or velocity change over the next step.
enum NxForceMode : int
{
	NX_FORCE = 0,
	NX_IMPULSE = 1,
	NX_VELOCITY_CHANGE = 2,
	NX_SMOOTH_IMPULSE = 3,
	NX_SMOOTH_VELOCITY_CHANGE = 4,
	NX_ACCELERATION = 5
};

enum NxActorFlag : int
{
	NX_AF_DISABLE_COLLISION = 1 << 0,
	NX_AF_FORCE_CONE_FRICTION = 1 << 5
};

enum NxBodyFlag : int
{
	NX_BF_DISABLE_GRAVITY = 1 << 0,
	NX_BF_FROZEN_ROT_X = 1 << 4,
	NX_BF_FROZEN_ROT_Y = 1 << 5,
	NX_BF_FROZEN_ROT_Z = 1 << 6,
	NX_BF_FROZEN_ROT = NX_BF_FROZEN_ROT_X | NX_BF_FROZEN_ROT_Y | NX_BF_FROZEN_ROT_Z,
	NX_BF_KINEMATIC = 1 << 7
};

enum NxShapeFlag : int
{
	NX_TRIGGER_ON_ENTER = 1 << 0,
	NX_TRIGGER_ON_LEAVE = 1 << 1,
	NX_TRIGGER_ON_STAY = 1 << 2,
	NX_TRIGGER_ENABLE = NX_TRIGGER_ON_ENTER | NX_TRIGGER_ON_LEAVE | NX_TRIGGER_ON_STAY
};

enum NxCapsuleShapeFlag : int
{
	NX_SWEPT_SHAPE = 1 << 0
};

// Notify flags of an actor-group pair, and the events of a reported pair.
enum NxContactPairFlag : int
{
	NX_IGNORE_PAIR = 1 << 0,
	NX_NOTIFY_ON_START_TOUCH = 1 << 1,
	NX_NOTIFY_ON_END_TOUCH = 1 << 2,
	NX_NOTIFY_ON_TOUCH = 1 << 3
};

enum NxMaterialFlag : int
{
	NX_MF_ANISOTROPIC = 1 << 0,
	NX_MF_DISABLE_FRICTION = 1 << 4
};

enum NxCombineMode : int
{
	NX_CM_AVERAGE = 0,
	NX_CM_MIN = 1,
	NX_CM_MULTIPLY = 2,
	NX_CM_MAX = 3
};

enum NxSceneFlags : int
{
	NX_SF_SIMULATE_SEPARATE_THREAD = 1 << 2
};

enum NxTimeStepMethod : int
{
	NX_TIMESTEP_FIXED = 0,
	NX_TIMESTEP_VARIABLE = 1
};

enum NxSimulationStatus : int
{
	NX_RIGID_BODY_FINISHED = 1 << 0
};

// The raycast hint flags: which fields of a hit the caller wants. The kit
// fills every field whatever the hints.
enum NxRaycastBit : int
{
	NX_RAYCAST_SHAPE = 1 << 0,
	NX_RAYCAST_IMPACT = 1 << 1,
	NX_RAYCAST_NORMAL = 1 << 2,
	NX_RAYCAST_FACE_INDEX = 1 << 3,
	NX_RAYCAST_DISTANCE = 1 << 4,
	NX_RAYCAST_UV = 1 << 5,
	NX_RAYCAST_FACE_NORMAL = 1 << 6,
	NX_RAYCAST_MATERIAL = 1 << 7
};

// Kit parameters, by index. Parameters not listed are kept and read back as
// set but do not change the simulation.
enum NxParameter : int
{
	NX_PENALTY_FORCE = 0,
	NX_SKIN_WIDTH = 1,
	NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
	NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
	NX_BOUNCE_THRESHOLD = 4,
	NX_DYN_FRICT_SCALING = 5,
	NX_STA_FRICT_SCALING = 6,
	NX_MAX_ANGULAR_VELOCITY = 7,
	NX_PARAMS_NUM_VALUES = 64
};

// Error codes of the output stream.
enum NxErrorCode : int
{
	NXE_NO_ERROR = 0,
	NXE_INVALID_PARAMETER = 1,
	NXE_INVALID_OPERATION = 2,
	NXE_OUT_OF_MEMORY = 3,
	NXE_INTERNAL_ERROR = 4,
	NXE_ASSERTION = 107,
	NXE_DB_INFO = 205,
	NXE_DB_WARNING = 206,
	NXE_DB_PRINT = 208
};

enum NxAssertResponse : int
{
	NX_AR_CONTINUE = 0,
	NX_AR_IGNORE = 1,
	NX_AR_BREAKPOINT = 2
};

// Memory for the kit's own records. The kit calls it on the main thread only.
class NxUserAllocator
{
public:
	virtual ~NxUserAllocator() {}
	virtual void* mallocDEBUG(size_t size, const char* fileName, int line) = 0;
	virtual void* malloc(size_t size) = 0;
	virtual void* realloc(void* memory, size_t size) = 0;
	virtual void free(void* memory) = 0;
};

// Where the kit reports its errors, assertions and messages.
class NxUserOutputStream
{
public:
	virtual ~NxUserOutputStream() {}
	virtual void reportError(NxErrorCode code, const char* message, const char* file, int line) = 0;
	virtual NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) = 0;
	virtual void print(const char* message) = 0;
};

// A byte stream in the machine's own byte order: cooked meshes are written
// into one and read back from it. Reads of bytes that are not there give 0.
class NxStream
{
public:
	virtual ~NxStream() {}
	virtual NxU8 readByte() const = 0;
	virtual NxU16 readWord() const = 0;
	virtual NxU32 readDword() const = 0;
	virtual NxF32 readFloat() const = 0;
	virtual NxF64 readDouble() const = 0;
	virtual void readBuffer(void* buffer, NxU32 size) const = 0;
	virtual NxStream& storeByte(NxU8 b) = 0;
	virtual NxStream& storeWord(NxU16 w) = 0;
	virtual NxStream& storeDword(NxU32 d) = 0;
	virtual NxStream& storeFloat(NxF32 f) = 0;
	virtual NxStream& storeDouble(NxF64 f) = 0;
	virtual NxStream& storeBuffer(const void* buffer, NxU32 size) = 0;
};
