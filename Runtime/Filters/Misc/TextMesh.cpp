/*
 * Shows a string as 3-D geometry by filling a mesh it creates and owns, and handing that mesh to
 * its game object's MeshRenderer. The mesh is held by instance ID, and OwnedMesh makes a new one
 * whenever the ID no longer resolves. ApplyToMesh runs the text mesh generator with the text, font
 * and settings, then replaces the mesh's vertices, UVs, bounds and triangles. A registered
 * component-added message calls SetupMeshRenderer, so a MeshRenderer added later still gets the
 * mesh.
 */
#include "Runtime/Filters/Misc/TextMesh.h"

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

namespace
{
void DidAddComponentHandler(void* receiver, int, MessageData&)
{
	// The receiver is the TextMesh the message was sent to.
	static_cast<TextMesh*>(receiver)->DidAddComponent();
}

MeshRenderer* RendererOf(const Vorlan::Component& component)
{
	Vorlan::GameObject* go = component.GetGameObjectPtr();
	// The result is null when the component has no game object or the object has no MeshRenderer.
	return go != nullptr ? static_cast<MeshRenderer*>(go->QueryComponentImplementation(ClassID::kMeshRenderer)) : nullptr;
}
}

TextMesh::TextMesh(ObjectCreationMode mode)
	: Vorlan::Component(mode)
{
	Reset();
	// The mesh exists from construction, so GetMesh is not null until something destroys it.
	OwnedMesh();
}

TextMesh::~TextMesh()
{
	// The mesh is destroyed only if its ID still resolves, since a script may already have
	// destroyed it.
	if (Object* mesh = Object::IDToPointer(m_MeshID))
		DestroyObject(mesh);
}

Mesh* TextMesh::GetMesh() const
{
	return static_cast<Mesh*>(Object::IDToPointer(m_MeshID));
}

Mesh& TextMesh::OwnedMesh()
{
	if (Mesh* mesh = GetMesh())
		return *mesh;
	Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	mesh->SetHideFlags(13);
	// Only the ID is kept, so a mesh destroyed elsewhere is found missing rather than left
	// dangling.
	m_MeshID = mesh->GetInstanceID();
	return *mesh;
}

void TextMesh::InitializeClass()
{
	SafeBinaryRead::RegisterAllowNameConversion("TextMesh", "m_Settings", "m_Font");
	// Adding any component to the object re-runs SetupMeshRenderer.
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kTextMesh, Vorlan::kDidAddComponent, &DidAddComponentHandler, nullptr);
}

void TextMesh::Reset()
{
	Super::Reset();
	m_OffsetZ = 0.0F;
	m_Alignment = 0;
	m_Anchor = 0;
	m_CharacterSize = 1.0F;
	m_LineSpacing = 1.0F;
	m_TabSize = 4.0F;
}

void TextMesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	if (m_ConvertLineSpacing)
	{
		// The flag is cleared before converting, so a second wake-up leaves the spacing as it is.
		m_ConvertLineSpacing = false;
		m_LineSpacing = ConvertStoredLineSpacing(m_LineSpacing, GetFont());
	}
	SetupMeshRenderer();
	ApplyToMesh();
}

void TextMesh::SetText(const std::string& text)
{
	// An unchanged text skips the regeneration.
	if (text == m_Text)
		return;
	m_Text = text;
	ApplyToMesh();
}

Font* TextMesh::GetFont() const
{
	if (Font* font = m_Font)
		return font;
	return GetBuiltinFont();
}

void TextMesh::SetupMeshRenderer()
{
	// An inactive component hands over nothing. ApplyToMesh still does, because it skips this
	// check.
	if (!IsActive())
		return;
	if (MeshRenderer* renderer = RendererOf(*this))
		renderer->SetSharedMesh(&OwnedMesh());
}

void TextMesh::ApplyToMesh()
{
	Font* font = GetFont();
	TextMeshGenerator generator;
	generator.SetFont(font);
	// A true result means the text was cut to kMaxCodeUnits, which the warning reports.
	if (generator.SetText(m_Text))
	{
		WarningStringObject("The text of a text mesh has more than " + std::to_string(TextMeshGenerator::kMaxCodeUnits) + " characters: only the first " +
				std::to_string(TextMeshGenerator::kMaxCodeUnits) + " are shown",
			this);
	}
	generator.offsetZ = m_OffsetZ;
	generator.alignment = m_Alignment;
	generator.anchor = m_Anchor;
	generator.lineSpacing = m_LineSpacing;
	float size = m_CharacterSize;
	// Non-grid fonts are scaled down tenfold, so a character size of 1 becomes 0.1.
	if (font != nullptr && !font->IsGridFont())
		size *= 0.1F;
	generator.characterSize = size;
	// The tab size in world units is m_TabSize × tab width × size, for example 4 × tab width ×
	// 0.1. With no font it is 0.
	generator.tabSize = m_TabSize * (font != nullptr ? font->GetTabWidth() : 0.0F) * size;

	Mesh& mesh = OwnedMesh();
	if (MeshRenderer* renderer = RendererOf(*this))
		renderer->SetSharedMesh(&mesh);

	// The old geometry is cleared before the new geometry is written.
	mesh.Clear();
	const size_t units = generator.GetText().size();
	// The buffers allow four vertices and six indices per code unit. The generator reports how
	// many it actually used.
	std::vector<TextMeshGenerator::Vertex> vertices(units * 4);
	std::vector<unsigned short> indices(units * 6);
	int vertexCount = 0;
	int indexCount = 0;
	AABB bounds;
	generator.Generate(vertices.data(), indices.data(), vertexCount, indexCount, bounds);

	// Only the vertices the generator produced are copied into the mesh.
	std::vector<Vector3f> positions(static_cast<size_t>(vertexCount));
	std::vector<Vector2f> uvs(static_cast<size_t>(vertexCount));
	for (int i = 0; i < vertexCount; ++i)
	{
		positions[static_cast<size_t>(i)] = vertices[static_cast<size_t>(i)].position;
		uvs[static_cast<size_t>(i)] = vertices[static_cast<size_t>(i)].uv;
	}
	mesh.SetVertices(positions.data(), static_cast<unsigned>(vertexCount));
	mesh.SetUV(uvs.data(), vertexCount);
	mesh.SetBounds(bounds);
	mesh.SetSubMeshCount(1);
	// All the glyph triangles go into the single submesh 0.
	mesh.SetTriangles(indices.data(), static_cast<unsigned>(indexCount), 0, false);
	mesh.SetChannelsDirty(true, true);
}
