// The recording functions of the GL table that records calls as text
// (GLESRecorderTestSupport.h). They live here, compiled once into the shared
// test support library (Tests/CMakeLists.txt), instead of in every test file
// that makes a recorder.
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"

#include <cstdio>
#include <string>

// Holds every recording function as a static member, so that the address of each can go into the
// GL table. All of them report to the recorder in ms_Active. With no recorder alive they record
// nothing: glGenTextures hands out 0, glIsTexture answers GL_FALSE and glGetFloatv leaves its
// output as it was.
struct GLESRecorder::Recording
{
	// Formats with %g, so 1.0 prints as "1", 0.5 as "0.5" and 128.0 as "128". At most six
	// significant digits are kept, so two values that differ only past the sixth digit print the
	// same.
	static std::string F(float value)
	{
		// -0 prints as 0: GL makes no difference.
		if (value == 0.0F)
			value = 0.0F;
		// 32 chars is far more than any %g text of a float needs, sign and exponent included.
		char text[32];
		snprintf(text, sizeof(text), "%g", value);
		return text;
	}
	// Plain decimal: a texture name 3 prints as "3" and a stride of -1 as "-1".
	static std::string I(long value) { return std::to_string(value); }
	static std::string E(GLenum value) { return EnumName(value); }
	// Any nonzero value prints as GL_TRUE.
	static std::string B(GLboolean value) { return value ? "GL_TRUE" : "GL_FALSE"; }
	// A pointer argument: kept as it is, shown as "ptr".
	static std::string P(const void* pointer)
	{
		// The pointer is stored only while a recorder is active, but the text is "ptr" either way.
		// Tests therefore compare addresses through TakePointers, not through the call text.
		if (ms_Active != nullptr)
			ms_Active->m_Pointers.push_back(pointer);
		return "ptr";
	}
	// Reads exactly count floats; each caller fixes count from the entry point and the parameter
	// name. A colour prints as, for example, {1, 0.5, 0, 1}.
	static std::string V(const GLfloat* values, int count)
	{
		std::string text = "{";
		for (int i = 0; i < count; ++i)
			text += (i == 0 ? "" : ", ") + F(values[i]);
		return text + "}";
	}
	// Names the three clear bits in a fixed order joined by "|", whatever order the caller ORed
	// them in. Other bits are dropped, and an empty mask prints "0". Example:
	// GL_DEPTH_BUFFER_BIT|GL_COLOR_BUFFER_BIT gives "GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT".
	static std::string ClearBits(GLbitfield bits)
	{
		std::string text;
		const auto add = [&](GLbitfield bit, const char* name) {
			if ((bits & bit) != 0)
				text += (text.empty() ? "" : "|") + std::string(name);
		};
		add(GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT");
		add(GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT");
		add(GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT");
		return text.empty() ? "0" : text;
	}

	// Joins the already formatted arguments with ", " into one line such as
	// "glDepthMask(GL_FALSE)". With no arguments the fold is empty and the line is
	// "glLoadIdentity()". Each argument must convert to std::string, which every helper result and
	// the literal "ptr" do.
	template<class... Arguments>
	static void Record(const char* function, const Arguments&... arguments)
	{
		// The arguments have already been formatted by the time this check runs, which is why P
		// does its own check of ms_Active.
		if (ms_Active == nullptr)
			return;
		std::string call = function;
		call += "(";
		bool first = true;
		((call += (first ? "" : ", ") + std::string(arguments), first = false), ...);
		call += ")";
		ms_Active->m_Calls.push_back(call);
	}

	// One recording function per entry point of the table, named after it.
	static void glActiveTexture(GLenum texture) { Record("glActiveTexture", E(texture)); }
	static void glAlphaFunc(GLenum func, GLfloat ref) { Record("glAlphaFunc", E(func), F(ref)); }
	static void glBindTexture(GLenum target, GLuint texture) { Record("glBindTexture", E(target), I(texture)); }
	static void glBlendFunc(GLenum src, GLenum dst) { Record("glBlendFunc", E(src), E(dst)); }
	static void glClear(GLbitfield mask) { Record("glClear", ClearBits(mask)); }
	static void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record("glClearColor", F(r), F(g), F(b), F(a)); }
	static void glClearDepthf(GLfloat depth) { Record("glClearDepthf", F(depth)); }
	static void glClientActiveTexture(GLenum texture) { Record("glClientActiveTexture", E(texture)); }
	static void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record("glColor4f", F(r), F(g), F(b), F(a)); }
	static void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) { Record("glColorMask", B(r), B(g), B(b), B(a)); }
	static void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { Record("glColorPointer", I(size), E(type), I(stride), P(pointer)); }
	// The pixel data is not kept: the literal "ptr" bypasses P. TakePointers therefore holds only
	// the vertex-array and index pointers, never image data.
	static void glCompressedTexImage2D(GLenum target, GLint level, GLenum format, GLsizei width, GLsizei height, GLint border, GLsizei size, const void*)
	{
		Record("glCompressedTexImage2D", E(target), I(level), E(format), I(width), I(height), I(border), I(size), "ptr");
	}
	static void glCullFace(GLenum mode) { Record("glCullFace", E(mode)); }
	// Prints the count and then every name in braces, e.g. "glDeleteTextures(1, {7})".
	static void glDeleteTextures(GLsizei count, const GLuint* textures)
	{
		std::string names = "{";
		for (GLsizei i = 0; i < count; ++i)
			names += (i == 0 ? "" : ", ") + I(textures[i]);
		Record("glDeleteTextures", I(count), names + "}");
	}
	static void glDepthFunc(GLenum func) { Record("glDepthFunc", E(func)); }
	static void glDepthMask(GLboolean flag) { Record("glDepthMask", B(flag)); }
	static void glDisable(GLenum cap) { Record("glDisable", E(cap)); }
	static void glDisableClientState(GLenum array) { Record("glDisableClientState", E(array)); }
	static void glDrawArrays(GLenum mode, GLint first, GLsizei count) { Record("glDrawArrays", E(mode), I(first), I(count)); }
	static void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) { Record("glDrawElements", E(mode), I(count), E(type), P(indices)); }
	static void glEnable(GLenum cap) { Record("glEnable", E(cap)); }
	static void glEnableClientState(GLenum array) { Record("glEnableClientState", E(array)); }
	static void glFogf(GLenum name, GLfloat value) { Record("glFogf", E(name), F(value)); }
	// Always reads four floats, the size of a fog colour.
	static void glFogfv(GLenum name, const GLfloat* values) { Record("glFogfv", E(name), V(values, 4)); }
	// The fixed-point value is printed as an enumerant because the device passes fog modes through
	// it. A value that matches no listed enumerant prints in hex.
	static void glFogx(GLenum name, GLfixed value) { Record("glFogx", E(name), E(static_cast<GLenum>(value))); }
	static void glFrontFace(GLenum mode) { Record("glFrontFace", E(mode)); }
	// Fills in the names before recording, counting on from nextTextureName. Two calls for one
	// name each therefore give 1 and then 2.
	static void glGenTextures(GLsizei count, GLuint* textures)
	{
		for (GLsizei i = 0; i < count; ++i)
			textures[i] = ms_Active != nullptr ? ms_Active->nextTextureName++ : 0;
		Record("glGenTextures", I(count));
	}
	// Only GL_MODELVIEW_MATRIX fills the output, with the 16 floats of modelView. Any other name,
	// or having no recorder, leaves the caller's array as it was.
	static void glGetFloatv(GLenum name, GLfloat* values)
	{
		if (ms_Active != nullptr && name == GL_MODELVIEW_MATRIX)
		{
			for (int i = 0; i < 16; ++i)
				values[i] = ms_Active->modelView[i];
		}
		Record("glGetFloatv", E(name));
	}
	static void glHint(GLenum target, GLenum mode) { Record("glHint", E(target), E(mode)); }
	// Gives the same answer for every texture name, so a test sets isTexture before the call it
	// checks.
	static GLboolean glIsTexture(GLuint texture)
	{
		Record("glIsTexture", I(texture));
		return ms_Active != nullptr ? ms_Active->isTexture : GL_FALSE;
	}
	static void glLightModelf(GLenum name, GLfloat value) { Record("glLightModelf", E(name), F(value)); }
	static void glLightModelfv(GLenum name, const GLfloat* values) { Record("glLightModelfv", E(name), V(values, 4)); }
	static void glLightf(GLenum light, GLenum name, GLfloat value) { Record("glLightf", E(light), E(name), F(value)); }
	static void glLightfv(GLenum light, GLenum name, const GLfloat* values)
	{
		// A spot direction is read as three floats; every other light vector is read as four.
		Record("glLightfv", E(light), E(name), V(values, name == GL_SPOT_DIRECTION ? 3 : 4));
	}
	static void glLoadIdentity() { Record("glLoadIdentity"); }
	static void glLoadMatrixf(const GLfloat* matrix) { Record("glLoadMatrixf", V(matrix, 16)); }
	static void glMaterialf(GLenum face, GLenum name, GLfloat value) { Record("glMaterialf", E(face), E(name), F(value)); }
	static void glMaterialfv(GLenum face, GLenum name, const GLfloat* values)
	{
		// GL_SHININESS is read as one float; the material colours are read as four.
		Record("glMaterialfv", E(face), E(name), V(values, name == GL_SHININESS ? 1 : 4));
	}
	static void glMatrixMode(GLenum mode) { Record("glMatrixMode", E(mode)); }
	static void glMultMatrixf(const GLfloat* matrix) { Record("glMultMatrixf", V(matrix, 16)); }
	static void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) { Record("glNormalPointer", E(type), I(stride), P(pointer)); }
	static void glPixelStorei(GLenum name, GLint value) { Record("glPixelStorei", E(name), I(value)); }
	static void glPopMatrix() { Record("glPopMatrix"); }
	static void glPushMatrix() { Record("glPushMatrix"); }
	static void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { Record("glRotatef", F(angle), F(x), F(y), F(z)); }
	static void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) { Record("glScissor", I(x), I(y), I(width), I(height)); }
	static void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { Record("glTexCoordPointer", I(size), E(type), I(stride), P(pointer)); }
	static void glTexEnvf(GLenum target, GLenum name, GLfloat value) { Record("glTexEnvf", E(target), E(name), F(value)); }
	static void glTexEnvfv(GLenum target, GLenum name, const GLfloat* values) { Record("glTexEnvfv", E(target), E(name), V(values, 4)); }
	// The integer value is shown as an enumerant because the device sets modes such as GL_MODULATE
	// through it.
	static void glTexEnvi(GLenum target, GLenum name, GLint value) { Record("glTexEnvi", E(target), E(name), E(static_cast<GLenum>(value))); }
	static void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void*)
	{
		// internalFormat is a GLint in the signature but carries a format enumerant, so it is cast
		// to GLenum for EnumName.
		Record("glTexImage2D", E(target), I(level), E(static_cast<GLenum>(internalFormat)), I(width), I(height), I(border), E(format), E(type), "ptr");
	}
	static void glTexParameterf(GLenum target, GLenum name, GLfloat value) { Record("glTexParameterf", E(target), E(name), F(value)); }
	// Wrap and filter values are enumerants, so the integer is printed by name.
	static void glTexParameteri(GLenum target, GLenum name, GLint value) { Record("glTexParameteri", E(target), E(name), E(static_cast<GLenum>(value))); }
	static void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, const void*)
	{
		Record("glTexSubImage2D", E(target), I(level), I(x), I(y), I(width), I(height), E(format), E(type), "ptr");
	}
	static void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { Record("glVertexPointer", I(size), E(type), I(stride), P(pointer)); }
	static void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) { Record("glViewport", I(x), I(y), I(width), I(height)); }
};

// Makes this recorder the active one, replacing any earlier recorder that is still alive. The
// macro then points each table entry at the recording function of the same name, so an entry with
// no such function fails to compile. The model-view answer starts as the identity: i % 5 == 0
// holds for indices 0, 5, 10 and 15, the diagonal of a 4x4 matrix.
GLESRecorder::GLESRecorder()
{
	ms_Active = this;
#define VORLAN_GLES_RECORD(name) m_Table.name = &Recording::name;
	VORLAN_GLES_FUNCTIONS(VORLAN_GLES_RECORD)
#undef VORLAN_GLES_RECORD
	for (int i = 0; i < 16; ++i)
		modelView[i] = i % 5 == 0 ? 1.0F : 0.0F;
}

// Searches the table front to back, so when two enumerants share a value, the name listed first is
// printed.
std::string GLESRecorder::EnumName(GLenum value)
{
	struct Name
	{
		GLenum value;
		const char* name;
	};
// Each entry pairs an enumerant with its own spelling, so a name and its value cannot drift apart.
#define N(e) {static_cast<GLenum>(e), #e}
	static const Name kNames[] = {
		// Blend factors first: 0 and 1 are GL_ZERO and GL_ONE wherever an
		// enumerant is printed.
		N(GL_ZERO), N(GL_ONE), N(GL_SRC_COLOR), N(GL_ONE_MINUS_SRC_COLOR), N(GL_SRC_ALPHA), N(GL_ONE_MINUS_SRC_ALPHA),
		N(GL_DST_ALPHA), N(GL_ONE_MINUS_DST_ALPHA), N(GL_DST_COLOR), N(GL_ONE_MINUS_DST_COLOR), N(GL_SRC_ALPHA_SATURATE),
		N(GL_NEVER), N(GL_LESS), N(GL_EQUAL), N(GL_LEQUAL), N(GL_GREATER), N(GL_NOTEQUAL), N(GL_GEQUAL), N(GL_ALWAYS),
		N(GL_BLEND), N(GL_DEPTH_TEST), N(GL_ALPHA_TEST), N(GL_CULL_FACE), N(GL_NORMALIZE), N(GL_RESCALE_NORMAL),
		N(GL_LIGHTING), N(GL_COLOR_MATERIAL), N(GL_FOG), N(GL_SCISSOR_TEST), N(GL_TEXTURE_2D), N(GL_SAMPLE_ALPHA_TO_COVERAGE),
		N(GL_LIGHT0), N(GL_LIGHT1), N(GL_LIGHT2), N(GL_LIGHT3), N(GL_LIGHT4), N(GL_LIGHT5), N(GL_LIGHT6), N(GL_LIGHT7),
		N(GL_FRONT), N(GL_BACK), N(GL_FRONT_AND_BACK), N(GL_CW), N(GL_CCW),
		N(GL_AMBIENT), N(GL_DIFFUSE), N(GL_SPECULAR), N(GL_EMISSION), N(GL_SHININESS), N(GL_POSITION), N(GL_SPOT_DIRECTION),
		N(GL_SPOT_EXPONENT), N(GL_SPOT_CUTOFF), N(GL_CONSTANT_ATTENUATION), N(GL_LINEAR_ATTENUATION), N(GL_QUADRATIC_ATTENUATION),
		N(GL_LIGHT_MODEL_AMBIENT), N(GL_LIGHT_MODEL_TWO_SIDE),
		N(GL_FOG_MODE), N(GL_FOG_DENSITY), N(GL_FOG_START), N(GL_FOG_END), N(GL_FOG_COLOR), N(GL_EXP), N(GL_EXP2),
		N(GL_NEAREST), N(GL_LINEAR), N(GL_NEAREST_MIPMAP_NEAREST), N(GL_LINEAR_MIPMAP_NEAREST), N(GL_NEAREST_MIPMAP_LINEAR),
		N(GL_LINEAR_MIPMAP_LINEAR), N(GL_REPEAT), N(GL_CLAMP_TO_EDGE), N(GL_TEXTURE_WRAP_S), N(GL_TEXTURE_WRAP_T),
		N(GL_TEXTURE_MAG_FILTER), N(GL_TEXTURE_MIN_FILTER), N(GL_TEXTURE_MAX_ANISOTROPY_EXT),
		N(GL_TEXTURE_ENV), N(GL_TEXTURE_ENV_MODE), N(GL_TEXTURE_ENV_COLOR), N(GL_COMBINE), N(GL_COMBINE_RGB), N(GL_COMBINE_ALPHA),
		N(GL_RGB_SCALE), N(GL_ALPHA_SCALE), N(GL_SRC0_RGB), N(GL_SRC1_RGB), N(GL_SRC2_RGB), N(GL_SRC0_ALPHA), N(GL_SRC1_ALPHA),
		N(GL_SRC2_ALPHA), N(GL_OPERAND0_RGB), N(GL_OPERAND1_RGB), N(GL_OPERAND2_RGB), N(GL_OPERAND0_ALPHA), N(GL_OPERAND1_ALPHA),
		N(GL_OPERAND2_ALPHA), N(GL_REPLACE), N(GL_MODULATE), N(GL_ADD), N(GL_ADD_SIGNED), N(GL_SUBTRACT), N(GL_INTERPOLATE),
		N(GL_DOT3_RGB), N(GL_DOT3_RGBA), N(GL_PREVIOUS), N(GL_TEXTURE), N(GL_CONSTANT), N(GL_PRIMARY_COLOR),
		N(GL_TEXTURE_FILTER_CONTROL_EXT), N(GL_TEXTURE_LOD_BIAS_EXT),
		N(GL_PERSPECTIVE_CORRECTION_HINT), N(GL_NICEST), N(GL_FASTEST), N(GL_DONT_CARE),
		N(GL_MODELVIEW), N(GL_PROJECTION), N(GL_MODELVIEW_MATRIX), N(GL_PROJECTION_MATRIX),
		N(GL_TEXTURE0), N(GL_TEXTURE1), N(GL_TEXTURE2), N(GL_TEXTURE3), N(GL_TEXTURE4), N(GL_TEXTURE5), N(GL_TEXTURE6),
		N(GL_TEXTURE7), N(GL_TEXTURE8), N(GL_TEXTURE9), N(GL_TEXTURE10), N(GL_TEXTURE11), N(GL_TEXTURE12), N(GL_TEXTURE13),
		N(GL_TEXTURE14), N(GL_TEXTURE15),
		N(GL_VERTEX_ARRAY), N(GL_NORMAL_ARRAY), N(GL_COLOR_ARRAY), N(GL_TEXTURE_COORD_ARRAY),
		N(GL_BYTE), N(GL_UNSIGNED_BYTE), N(GL_SHORT), N(GL_UNSIGNED_SHORT), N(GL_FLOAT), N(GL_FIXED),
		N(GL_TRIANGLES), N(GL_TRIANGLE_STRIP), N(GL_ALPHA), N(GL_RGB), N(GL_RGBA), N(GL_LUMINANCE), N(GL_LUMINANCE_ALPHA),
		N(GL_UNSIGNED_SHORT_5_6_5), N(GL_UNSIGNED_SHORT_4_4_4_4), N(GL_UNSIGNED_SHORT_5_5_5_1), N(GL_UNPACK_ALIGNMENT),
	};
#undef N
	for (const Name& name : kNames)
	{
		if (name.value == value)
			return name.name;
	}
	// A value not in the table prints as "0x" and at least four upper-case hex digits, e.g. 0x42
	// becomes "0x0042". 16 chars hold any 32-bit value with its prefix.
	char hex[16];
	snprintf(hex, sizeof(hex), "0x%04X", value);
	return hex;
}
