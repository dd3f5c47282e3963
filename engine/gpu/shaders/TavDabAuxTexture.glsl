// The dual-brush texture (aux 3) laid over a dab's coverage once per placement and combined by
// table B: mode 2 "Texture" fixed to the document, mode 3 "Stamp" fixed to the tip. Needs the dab
// tables and the pattern library (for the tile uniforms) first, and the varyings
// textureCoordinate, textureCoordinate2 and the uniform stampSize.
uniform sampler2D inputImageTextureAux3;
uniform int auxMode;
uniform float rotatingAngle;
uniform vec2 movementVector;
uniform vec2 stampLocation;
uniform float auxStampAngle;
uniform vec2 auxSize;
uniform float auxScale;
uniform vec2 auxTextureRatio;
uniform vec2 auxOffset;
uniform int auxBlending;
uniform float auxFlow;
uniform int auxJitterCount;
uniform vec3 moreAuxData1;
uniform vec3 moreAuxData2;
uniform vec3 moreAuxData3;
uniform vec3 moreAuxData4;
uniform vec3 moreAuxData5;
uniform vec3 moreAuxData6;
uniform vec3 moreAuxData7;
uniform vec3 moreAuxData8;
uniform vec3 moreAuxData9;

// One placement: data is (angle, offset x, offset y), d moves the sample in texture coordinates.
float dabAuxTexture(vec3 data, vec2 d, float a)
{
    vec2 uv;
    if (auxMode == 3) {
        vec2 q = textureCoordinate2 + d - 0.5 - movementVector * 10.0 / float(tileSizeDocSpace);
        q = dabRotate(q * auxTextureRatio / auxScale, data.x);
        uv = fract(q + 0.5 + data.yz);
    } else {
        vec2 p = dabDocumentLocation(textureCoordinate + d);
        p = dabRotate((p - stampLocation) / auxScale, data.x);
        vec2 m = dabRotate(movementVector, auxStampAngle);
        uv = fract((p + m) / auxSize + data.yz + 0.5);
    }
    float t = texture2D(inputImageTextureAux3, uv).r * auxFlow;
    return dabCombineTableB(a, t, auxBlending);
}

// Every placement in order: the first, then one per further copy (at most nine).
float dabAuxTextures(vec2 d, float a)
{
    a = dabAuxTexture(vec3(rotatingAngle, auxOffset), d, a);
    if (auxJitterCount > 1) a = dabAuxTexture(moreAuxData1, d, a);
    if (auxJitterCount > 2) a = dabAuxTexture(moreAuxData2, d, a);
    if (auxJitterCount > 3) a = dabAuxTexture(moreAuxData3, d, a);
    if (auxJitterCount > 4) a = dabAuxTexture(moreAuxData4, d, a);
    if (auxJitterCount > 5) a = dabAuxTexture(moreAuxData5, d, a);
    if (auxJitterCount > 6) a = dabAuxTexture(moreAuxData6, d, a);
    if (auxJitterCount > 7) a = dabAuxTexture(moreAuxData7, d, a);
    if (auxJitterCount > 8) a = dabAuxTexture(moreAuxData8, d, a);
    if (auxJitterCount > 9) a = dabAuxTexture(moreAuxData9, d, a);
    return a;
}
