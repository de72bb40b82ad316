// Shows the engine's foundation at work until the player exists: console
// output and logging, path names, UTF-8 conversion, the memory pool, and the
// math and geometry types.
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/PerlinNoise.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/UTF8.h"

// Each section prints its own result and keeps nothing for later sections, so they can be read,
// moved or removed one at a time.
int main()
{
	printf_console("Vorlan engine foundation\n");
	DebugStringToFile("A log message", 0, __FILE__, __LINE__, kLog);

	// Both parts carry a slash at the join, so the printed path shows how AppendPathName treats
	// the doubled separator.
	printf_console("path: %s\n", AppendPathName("Data/", "/mainData").c_str());

	std::vector<unsigned short> utf16;
	ConvertUTF8toUTF16(std::string("caf\xC3\xA9 \xF0\x9F\x98\x80"), utf16);
	// Each UTF-16 unit is printed as four hex digits, so the output shows how many units the UTF-8
	// text became.
	printf_console("UTF-16 units:");
	for (unsigned short unit : utf16)
		printf_console(" %04X", unit);
	printf_console("\n");

	MemoryPool pool(32, 256, "demo");
	void* a = pool.Allocate();
	void* b = pool.Allocate();
	pool.Deallocate(b);
	// Freeing b and allocating once more prints whether the pool hands back the same block.
	printf_console("pool: reuse of the last freed block: %s\n", pool.Allocate() == b ? "yes" : "no");
	pool.Deallocate(a);

	Quaternionf q = EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f));
	Vector3f euler = QuaternionToEuler(q);
	// Printed to four decimals so the result can be compared by eye with the input 0.1, 0.2, 0.3.
	printf_console("euler round trip: (%.4f, %.4f, %.4f)\n", euler.x, euler.y, euler.z);

	Matrix4x4f projection;
	projection.SetPerspective(90.0f, 1.0f, 1.0f, 3.0f);
	printf_console("perspective (2,2) = %.3f, (2,3) = %.3f\n", projection.Get(2, 2), projection.Get(2, 3));

	AABB box(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
	float tNear = 0.0f;
	bool hit = IntersectRayAABB(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), box, &tNear);
	// tNear starts at 0 and is printed whether or not the ray hits.
	printf_console("ray hits box: %s at t = %.2f\n", hit ? "yes" : "no", tNear);
	printf_console("Perlin noise at (1.5, 2.25): %.4f\n", PerlinNoise::Noise(1.5f, 2.25f));
	return 0;
}
