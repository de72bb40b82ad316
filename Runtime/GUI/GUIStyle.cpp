#include "Runtime/GUI/GUIStyle.h"

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "Runtime/Math/Matrix4x4.h"

Rectf GUIStyle::s_ClipRect;

void GUIStyle::SetGUIClipRect(const Rectf& rect)
{
	s_ClipRect = rect;
	DuvaveViz::GlobalPropertySheet* sheet = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
	if (sheet == nullptr)
		return;
	Matrix4x4f matrix;
	matrix.SetIdentity();
	const float sx = 0.5F / rect.width, sy = 0.5F / rect.height;
	matrix.Get(0, 0) = sx;
	matrix.Get(0, 3) = 0.25F - rect.x * sx;
	matrix.Get(1, 1) = sy;
	matrix.Get(1, 3) = 0.25F - rect.y * sy;
	matrix.Get(2, 2) = 0.0F;
	matrix.Get(2, 3) = 1.0F;
	static const DuvaveViz::FastPropertyName kClipTextureMatrix("_GUIClipTextureMatrix");
	sheet->SetMatrix(kClipTextureMatrix, matrix);
}
