// A skybox of six textures, one pass per face in the order the cameras draw
// them: +Z (front), -Z (back), +X (right), -X (left), +Y (up), -Y (down).
// Seen from inside the cube, so no face is culled; the camera sets each
// pass's depth test and write while it draws the face.
Shader "Skybox/Six Faces" {
	Properties {
		_FrontTex ("Front (+Z)", 2D) = "white" {}
		_BackTex ("Back (-Z)", 2D) = "white" {}
		_RightTex ("Right (+X)", 2D) = "white" {}
		_LeftTex ("Left (-X)", 2D) = "white" {}
		_UpTex ("Up (+Y)", 2D) = "white" {}
		_DownTex ("Down (-Y)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Background" "RenderType" = "Background" }
		Cull Off
		Lighting Off
		Fog { Mode Off }
		Pass { SetTexture [_FrontTex] { combine texture } }
		Pass { SetTexture [_BackTex] { combine texture } }
		Pass { SetTexture [_RightTex] { combine texture } }
		Pass { SetTexture [_LeftTex] { combine texture } }
		Pass { SetTexture [_UpTex] { combine texture } }
		Pass { SetTexture [_DownTex] { combine texture } }
	}
}
