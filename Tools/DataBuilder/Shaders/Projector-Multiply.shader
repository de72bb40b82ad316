// A projected cookie: the texture, placed by the projector's "_Projector"
// matrix over the receiver's own positions, multiplies what is drawn under
// it. White leaves the receiver as it is; coordinates outside the frustum
// clamp to the cookie's border, which is white. Fog adds nothing to a
// multiplier. Projectors do not draw onto what this shader draws.
Shader "Projector/Multiply" {
	Properties {
		_ShadowTex ("Cookie", 2D) = "white" { TexGen ObjectLinear }
	}
	SubShader {
		Tags { "IgnoreProjector" = "True" }
		Pass {
			ZWrite Off
			Fog { Color (1, 1, 1, 1) }
			Blend DstColor Zero
			SetTexture [_ShadowTex] { combine texture Matrix [_Projector] }
		}
	}
}
