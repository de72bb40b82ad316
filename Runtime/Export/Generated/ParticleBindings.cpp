// The native side of the internal calls of VorlanEngine.ParticleEmitter,
// ParticleAnimator, ParticleRenderer, LineRenderer and TrailRenderer.
// Emitter, animator and renderer settings are plain fields: setters store
// the value and nothing else; the trail's setters also mark it changed.
// Particles cross as the managed Particle value, laid out as the emitter's
// SimpleParticle record; the renderer's curves cross as managed
// AnimationCurve objects that hold copies.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/Export/Generated/ParticleBindings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Export/Generated/GraphicsBindingSupport.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// The getter and setter of a plain setting: the target resolved (a null or
// destroyed one has raised), then the member function called.
template<class T, class Value, class Result>
Result Read(Reference<T> self, Value (T::*get)() const, Result none)
{
	// The member's value is converted to Result, the type of `none`. For example, passing 0.0F
	// returns a float and passing MonoBoolean(0) returns a MonoBoolean.
	T* target = self.GetReference();
	return target != nullptr ? static_cast<Result>((target->*get)()) : none;
}

// Value is deduced from the setter's parameter and Argument from the call, so the two may differ
// and the argument converts at the call. With no target, nothing is stored.
template<class T, class Value, class Argument>
void Write(Reference<T> self, void (T::*set)(Value), Argument value)
{
	if (T* target = self.GetReference())
		(target->*set)(value);
}

// The value is stored first and only then is the target marked changed. A missing target gets
// neither the value nor the mark.
template<class T, class Value, class Argument>
void WriteAndMarkChanged(Reference<T> self, void (T::*set)(Value), Argument value)
{
	if (T* target = self.GetReference())
	{
		(target->*set)(value);
		target->SetDirty();
	}
}
}

// Read's last argument sets both the managed return type and the result when the emitter is
// missing, so MonoBoolean(0) makes a missing emitter read as not emitting.
MonoBoolean ParticleEmitter_IsEmitting(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::IsEmitting, MonoBoolean(0)); }
// Any nonzero MonoBoolean becomes true before it reaches the setter, so a managed value of 2 still
// reads back as emitting.
void ParticleEmitter_SetEmit(Reference<ParticleEmitter> self, MonoBoolean value) { Write(self, &ParticleEmitter::SetEmit, value != 0); }
float ParticleEmitter_GetMinSize(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetMinSize, 0.0F); }
void ParticleEmitter_SetMinSize(Reference<ParticleEmitter> self, float value) { Write(self, &ParticleEmitter::SetMinSize, value); }
float ParticleEmitter_GetMaxSize(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetMaxSize, 0.0F); }
void ParticleEmitter_SetMaxSize(Reference<ParticleEmitter> self, float value) { Write(self, &ParticleEmitter::SetMaxSize, value); }
float ParticleEmitter_GetMinEnergy(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetMinEnergy, 0.0F); }
void ParticleEmitter_SetMinEnergy(Reference<ParticleEmitter> self, float value) { Write(self, &ParticleEmitter::SetMinEnergy, value); }
float ParticleEmitter_GetMaxEnergy(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetMaxEnergy, 0.0F); }
void ParticleEmitter_SetMaxEnergy(Reference<ParticleEmitter> self, float value) { Write(self, &ParticleEmitter::SetMaxEnergy, value); }
float ParticleEmitter_GetMinEmission(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetMinEmission, 0.0F); }
void ParticleEmitter_SetMinEmission(Reference<ParticleEmitter> self, float value) { Write(self, &ParticleEmitter::SetMinEmission, value); }
float ParticleEmitter_GetMaxEmission(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetMaxEmission, 0.0F); }
void ParticleEmitter_SetMaxEmission(Reference<ParticleEmitter> self, float value) { Write(self, &ParticleEmitter::SetMaxEmission, value); }
float ParticleEmitter_GetEmitterVelocityScale(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetEmitterVelocityScale, 0.0F); }
void ParticleEmitter_SetEmitterVelocityScale(Reference<ParticleEmitter> self, float value) { Write(self, &ParticleEmitter::SetEmitterVelocityScale, value); }
// A missing emitter reads as the zero vector. The same holds for the other vector settings of the
// emitter and the animator.
Vector3f ParticleEmitter_GetWorldVelocity(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetWorldVelocity, Vector3f::zero); }
void ParticleEmitter_SetWorldVelocity(Reference<ParticleEmitter> self, Vector3f value) { Write(self, &ParticleEmitter::SetWorldVelocity, value); }
Vector3f ParticleEmitter_GetLocalVelocity(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetLocalVelocity, Vector3f::zero); }
void ParticleEmitter_SetLocalVelocity(Reference<ParticleEmitter> self, Vector3f value) { Write(self, &ParticleEmitter::SetLocalVelocity, value); }
Vector3f ParticleEmitter_GetRndVelocity(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetRndVelocity, Vector3f::zero); }
void ParticleEmitter_SetRndVelocity(Reference<ParticleEmitter> self, Vector3f value) { Write(self, &ParticleEmitter::SetRndVelocity, value); }
MonoBoolean ParticleEmitter_GetUseWorldSpace(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetUseWorldSpace, MonoBoolean(0)); }
void ParticleEmitter_SetUseWorldSpace(Reference<ParticleEmitter> self, MonoBoolean value) { Write(self, &ParticleEmitter::SetUseWorldSpace, value != 0); }
// Only a getter here: the count changes through the particles property, ClearParticles and the
// Emit calls.
int ParticleEmitter_GetParticleCount(Reference<ParticleEmitter> self) { return Read(self, &ParticleEmitter::GetParticleCount, 0); }

// Builds a managed Particle array as long as the emitter's current count, then has the emitter
// copy that many particles, starting at index 0, straight into the array's storage viewed as
// SimpleParticle records. A missing emitter gives null, while an emitter with no particles gives
// an empty array.
MonoArray* ParticleEmitter_Get_Custom_PropParticles(Reference<ParticleEmitter> self)
{
	ParticleEmitter* emitter = self.GetReference();
	if (emitter == nullptr)
		return nullptr;
	const int count = emitter->GetParticleCount();
	// The array is made in the current domain with the managed Particle class, and the count is
	// widened to the unsigned length type that mono_array_new takes.
	MonoArray* array = mono_array_new(mono_domain_get(), GetMonoManager().GetCommonClasses().particle, static_cast<uintptr_t>(count));
	// The element count must match the length the array was made with, or the copy would overrun
	// it.
	emitter->ReadParticles(ScriptArrayElements<SimpleParticle>(array), 0, count);
	return array;
}

// WriteParticles receives the array's elements, read in place as SimpleParticle records, together
// with the array's length.
void ParticleEmitter_Set_Custom_PropParticles(Reference<ParticleEmitter> self, MonoArray* value)
{
	// A null array empties the emitter.
	if (ParticleEmitter* emitter = self.GetReference())
		emitter->WriteParticles(ScriptArrayElements<SimpleParticle>(value), mono_array_length_safe(value));
}

void ParticleEmitter_CUSTOM_ClearParticles(Reference<ParticleEmitter> self)
{
	if (ParticleEmitter* emitter = self.GetReference())
		emitter->ClearParticles();
}

void ParticleEmitter_CUSTOM_Emit2(Reference<ParticleEmitter> self, int count)
{
	// The emitter may have moved since the last frame: the burst inherits no
	// velocity from that.
	if (ParticleEmitter* emitter = self.GetReference())
	{
		// The position reset comes before Emit, because the emitted particles are placed after it.
		emitter->ResetEmitterPos();
		emitter->Emit(count);
	}
}

// Emits one particle with the given position, velocity, size, energy and color. The count-based
// random settings play no part in this call.
void ParticleEmitter_CUSTOM_Emit3(Reference<ParticleEmitter> self, const Vector3f& pos, const Vector3f& velocity, float size, float energy, const ColorRGBAf& color)
{
	if (ParticleEmitter* emitter = self.GetReference())
	{
		// The float color is converted by ColorRGBA32::Set into the packed form that Emit takes.
		ColorRGBA32 packed;
		packed.Set(color);
		emitter->Emit(pos, velocity, size, energy, packed);
	}
}

// The animator's plain settings follow the same pattern as the emitter's. A missing animator reads
// as false, zero or the zero vector.
MonoBoolean ParticleAnimator_GetDoesAnimateColor(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetDoesAnimateColor, MonoBoolean(0)); }
void ParticleAnimator_SetDoesAnimateColor(Reference<ParticleAnimator> self, MonoBoolean value) { Write(self, &ParticleAnimator::SetDoesAnimateColor, value != 0); }
Vector3f ParticleAnimator_GetWorldRotationAxis(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetWorldRotationAxis, Vector3f::zero); }
void ParticleAnimator_SetWorldRotationAxis(Reference<ParticleAnimator> self, Vector3f value) { Write(self, &ParticleAnimator::SetWorldRotationAxis, value); }
Vector3f ParticleAnimator_GetLocalRotationAxis(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetLocalRotationAxis, Vector3f::zero); }
void ParticleAnimator_SetLocalRotationAxis(Reference<ParticleAnimator> self, Vector3f value) { Write(self, &ParticleAnimator::SetLocalRotationAxis, value); }
Vector3f ParticleAnimator_GetRndForce(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetRndForce, Vector3f::zero); }
void ParticleAnimator_SetRndForce(Reference<ParticleAnimator> self, Vector3f value) { Write(self, &ParticleAnimator::SetRndForce, value); }
Vector3f ParticleAnimator_GetForce(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetForce, Vector3f::zero); }
void ParticleAnimator_SetForce(Reference<ParticleAnimator> self, Vector3f value) { Write(self, &ParticleAnimator::SetForce, value); }
float ParticleAnimator_GetSizeGrow(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetSizeGrow, 0.0F); }
void ParticleAnimator_SetSizeGrow(Reference<ParticleAnimator> self, float value) { Write(self, &ParticleAnimator::SetSizeGrow, value); }
float ParticleAnimator_GetDamping(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetDamping, 0.0F); }
void ParticleAnimator_SetDamping(Reference<ParticleAnimator> self, float value) { Write(self, &ParticleAnimator::SetDamping, value); }
MonoBoolean ParticleAnimator_GetAutodestruct(Reference<ParticleAnimator> self) { return Read(self, &ParticleAnimator::GetAutodestruct, MonoBoolean(0)); }
void ParticleAnimator_SetAutodestruct(Reference<ParticleAnimator> self, MonoBoolean value) { Write(self, &ParticleAnimator::SetAutodestruct, value != 0); }

// The color animation always crosses as exactly five colors. A missing animator gives null rather
// than an empty array.
MonoArray* ParticleAnimator_Get_Custom_PropColorAnimation(Reference<ParticleAnimator> self)
{
	ParticleAnimator* animator = self.GetReference();
	if (animator == nullptr)
		return nullptr;
	// GetColorAnimation fills this five-entry buffer, which CreateStructArray then turns into a
	// managed Color array of length 5.
	ColorRGBAf keys[5];
	animator->GetColorAnimation(keys);
	return CreateStructArray(keys, 5, GetMonoManager().GetCommonClasses().color);
}

// Checks run in a fixed order: null array, then target, then length. A null array raises even when
// the animator is gone, but a wrong-length array on a missing animator returns silently.
void ParticleAnimator_Set_Custom_PropColorAnimation(Reference<ParticleAnimator> self, MonoArray* value)
{
	if (value == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	ParticleAnimator* animator = self.GetReference();
	if (animator == nullptr)
		return;
	// A four-color array, for example, raises here with the message below, and the animator's keys
	// stay as they were.
	if (mono_array_length(value) != 5)
	{
		RaiseMonoException(" Array needs to contain exactly 5 Colors for colorAnimation.");
		return;
	}
	// SetColorAnimation reads the five colors directly from the managed array's storage.
	animator->SetColorAnimation(ScriptArrayElements<ColorRGBAf>(value));
}

MonoObject* CreateCurve(const AnimationCurveTpl<float>& curve)
{
	MonoObject* managed = mono_object_new(mono_domain_get(), GetMonoManager().GetCommonClasses().animationCurve);
	// The copy is made only after the managed object exists, so a failed allocation leaves nothing
	// to free.
	if (managed == nullptr)
		return nullptr;
	SetHandleNativePointer(managed, new AnimationCurveTpl<float>(curve));
	return managed;
}

namespace
{
// The getter returns a mutable reference, but ReadCurve only copies from it.
typedef ParticleCurve& (ParticleRenderer::*CurveGetter)();
typedef void (ParticleRenderer::*CurveSetter)(const ParticleCurve&);

// Each read builds a new managed curve holding its own copy. Edits to that object reach the
// renderer only when it is assigned back through WriteCurve.
MonoObject* ReadCurve(Reference<ParticleRenderer> self, CurveGetter get)
{
	ParticleRenderer* renderer = self.GetReference();
	return renderer != nullptr ? CreateCurve((renderer->*get)()) : nullptr;
}

// A null curve clears the renderer's.
void WriteCurve(Reference<ParticleRenderer> self, MonoObject* value, CurveSetter set)
{
	ParticleRenderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return;
	// A managed curve with no native pointer is handled like a null argument, so the renderer gets
	// a default-constructed ParticleCurve.
	const ParticleCurve* curve = value != nullptr ? GetHandleNativePointer<ParticleCurve>(value) : nullptr;
	if (curve != nullptr)
		(renderer->*set)(*curve);
	else
		(renderer->*set)(ParticleCurve());
}
}

// The render mode crosses as a plain int, and no range is checked here.
int ParticleRenderer_GetRenderMode(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetRenderMode, 0); }
void ParticleRenderer_SetRenderMode(Reference<ParticleRenderer> self, int value) { Write(self, &ParticleRenderer::SetRenderMode, value); }
float ParticleRenderer_GetLengthScale(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetLengthScale, 0.0F); }
void ParticleRenderer_SetLengthScale(Reference<ParticleRenderer> self, float value) { Write(self, &ParticleRenderer::SetLengthScale, value); }
float ParticleRenderer_GetVelocityScale(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetVelocityScale, 0.0F); }
void ParticleRenderer_SetVelocityScale(Reference<ParticleRenderer> self, float value) { Write(self, &ParticleRenderer::SetVelocityScale, value); }
float ParticleRenderer_GetCameraVelocityScale(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetCameraVelocityScale, 0.0F); }
void ParticleRenderer_SetCameraVelocityScale(Reference<ParticleRenderer> self, float value) { Write(self, &ParticleRenderer::SetCameraVelocityScale, value); }
float ParticleRenderer_GetMaxParticleSize(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetMaxParticleSize, 0.0F); }
void ParticleRenderer_SetMaxParticleSize(Reference<ParticleRenderer> self, float value) { Write(self, &ParticleRenderer::SetMaxParticleSize, value); }
float ParticleRenderer_GetUVAnimationCycles(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetUVAnimationCycles, 0.0F); }
void ParticleRenderer_SetUVAnimationCycles(Reference<ParticleRenderer> self, float value) { Write(self, &ParticleRenderer::SetUVAnimationCycles, value); }
// The tile counts are passed through unchecked. Any meaning of zero or negative values rests with
// ParticleRenderer.
int ParticleRenderer_GetUVAnimationXTile(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetUVAnimationXTile, 0); }
void ParticleRenderer_SetUVAnimationXTile(Reference<ParticleRenderer> self, int value) { Write(self, &ParticleRenderer::SetUVAnimationXTile, value); }
int ParticleRenderer_GetUVAnimationYTile(Reference<ParticleRenderer> self) { return Read(self, &ParticleRenderer::GetUVAnimationYTile, 0); }
void ParticleRenderer_SetUVAnimationYTile(Reference<ParticleRenderer> self, int value) { Write(self, &ParticleRenderer::SetUVAnimationYTile, value); }

// Builds a managed Rect array from the renderer's frame list, as long as GetNumberOfFrames
// reports.
MonoArray* ParticleRenderer_Get_Custom_PropUvTiles(Reference<ParticleRenderer> self)
{
	ParticleRenderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return nullptr;
	return CreateStructArray(renderer->GetUVFrames(), renderer->GetNumberOfFrames(), GetMonoManager().GetCommonClasses().rect);
}

// Unlike the particles setter, a null array raises here, and it does so before the target is
// resolved. SetUVFrames then receives the array's rectangles in place along with their count.
void ParticleRenderer_Set_Custom_PropUvTiles(Reference<ParticleRenderer> self, MonoArray* value)
{
	if (value == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	if (ParticleRenderer* renderer = self.GetReference())
		renderer->SetUVFrames(ScriptArrayElements<Rectf>(value), mono_array_length_safe(value));
}

// Each curve property binds ReadCurve or WriteCurve to one renderer member. Width, height and
// rotation therefore share the copy-on-read and clear-on-null behaviour.
MonoObject* ParticleRenderer_Get_Custom_PropWidthCurve(Reference<ParticleRenderer> self) { return ReadCurve(self, &ParticleRenderer::GetWidthCurve); }
MonoObject* ParticleRenderer_Get_Custom_PropHeightCurve(Reference<ParticleRenderer> self) { return ReadCurve(self, &ParticleRenderer::GetHeightCurve); }
MonoObject* ParticleRenderer_Get_Custom_PropRotationCurve(Reference<ParticleRenderer> self) { return ReadCurve(self, &ParticleRenderer::GetRotationCurve); }
void ParticleRenderer_Set_Custom_PropWidthCurve(Reference<ParticleRenderer> self, MonoObject* value) { WriteCurve(self, value, &ParticleRenderer::SetWidthCurve); }
void ParticleRenderer_Set_Custom_PropHeightCurve(Reference<ParticleRenderer> self, MonoObject* value) { WriteCurve(self, value, &ParticleRenderer::SetHeightCurve); }
void ParticleRenderer_Set_Custom_PropRotationCurve(Reference<ParticleRenderer> self, MonoObject* value) { WriteCurve(self, value, &ParticleRenderer::SetRotationCurve); }

// Start and end widths go to the line as given, with no check on their values here.
void LineRenderer_CUSTOM_SetWidth(Reference<LineRenderer> self, float start, float end)
{
	if (LineRenderer* line = self.GetReference())
		line->SetWidth(start, end);
}

// Both float colors are converted by ColorRGBA32::Set before SetColors is called, and each is
// converted separately.
void LineRenderer_CUSTOM_SetColors(Reference<LineRenderer> self, const ColorRGBAf& start, const ColorRGBAf& end)
{
	if (LineRenderer* line = self.GetReference())
	{
		ColorRGBA32 first, last;
		first.Set(start);
		last.Set(end);
		line->SetColors(first, last);
	}
}

// The count is passed as is. A negative count is not checked here.
void LineRenderer_CUSTOM_SetVertexCount(Reference<LineRenderer> self, int count) { Write(self, &LineRenderer::SetVertexCount, count); }

// The index goes to LineRenderer::SetPosition unchecked, so any range check rests there.
void LineRenderer_CUSTOM_SetPosition(Reference<LineRenderer> self, int index, const Vector3f& position)
{
	if (LineRenderer* line = self.GetReference())
		line->SetPosition(index, position);
}

// Only the world-space flag of the line crosses as a plain setting.
MonoBoolean LineRenderer_GetUseWorldSpace(Reference<LineRenderer> self) { return Read(self, &LineRenderer::GetUseWorldSpace, MonoBoolean(0)); }
void LineRenderer_SetUseWorldSpace(Reference<LineRenderer> self, MonoBoolean value) { Write(self, &LineRenderer::SetUseWorldSpace, value != 0); }

// Trail getters are plain reads, while every trail setter below goes through WriteAndMarkChanged.
float TrailRenderer_GetTime(Reference<TrailRenderer> self) { return Read(self, &TrailRenderer::GetTime, 0.0F); }
// Setting the time stores it and then marks the trail changed, so a missing trail gets neither.
void TrailRenderer_SetTime(Reference<TrailRenderer> self, float value) { WriteAndMarkChanged(self, &TrailRenderer::SetTime, value); }
float TrailRenderer_GetStartWidth(Reference<TrailRenderer> self) { return Read(self, &TrailRenderer::GetStartWidth, 0.0F); }
void TrailRenderer_SetStartWidth(Reference<TrailRenderer> self, float value) { WriteAndMarkChanged(self, &TrailRenderer::SetStartWidth, value); }
float TrailRenderer_GetEndWidth(Reference<TrailRenderer> self) { return Read(self, &TrailRenderer::GetEndWidth, 0.0F); }
void TrailRenderer_SetEndWidth(Reference<TrailRenderer> self, float value) { WriteAndMarkChanged(self, &TrailRenderer::SetEndWidth, value); }
MonoBoolean TrailRenderer_GetAutodestruct(Reference<TrailRenderer> self) { return Read(self, &TrailRenderer::GetAutodestruct, MonoBoolean(0)); }
// The autodestruct flag follows the same store-then-mark order, with any nonzero value read as
// true.
void TrailRenderer_SetAutodestruct(Reference<TrailRenderer> self, MonoBoolean value) { WriteAndMarkChanged(self, &TrailRenderer::SetAutodestruct, value != 0); }
