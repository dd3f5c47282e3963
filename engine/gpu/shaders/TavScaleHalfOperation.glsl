// One output pixel from a 2 x 2 block of input texels. Blocks that straddle the right or bottom
// edge of the image content repeat the texel inside the content instead of reading past it, and
// colours are averaged by alpha so that transparent texels do not darken the result.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureSize;
uniform int unpackInput1;
uniform float destWidth;
uniform float destHeight;

_HALFPACK_FUNCTIONS_

void main()
{
    float s = 1.0 / float(textureSize);
    vec2 c0 = textureCoordinate - vec2(0.5 * s);
    vec2 f = gl_FragCoord.xy - vec2(0.25);

    vec2 safe = c0;
    if (f.x > destWidth) safe.x -= s;
    if (f.y > destHeight) safe.y -= s;
    bool hasRight = f.x + 0.5 < destWidth;
    bool hasBelow = f.y + 0.5 < destHeight;

    vec4 p1 = texture2D(inputImageTexture, safe);
    vec4 p2 = hasRight ? texture2D(inputImageTexture, vec2(c0.x + s, safe.y)) : p1;
    vec4 p3 = hasBelow ? texture2D(inputImageTexture, vec2(safe.x, c0.y + s)) : p1;
    vec4 p4 = (hasRight && hasBelow) ? texture2D(inputImageTexture, c0 + vec2(s)) : p1;
    if (unpackInput1 == 1) {
        p1 = halfUnpack(p1);
        p2 = halfUnpack(p2);
        p3 = halfUnpack(p3);
        p4 = halfUnpack(p4);
    }

    float a = (p1.a + p2.a + p3.a + p4.a) * 0.25;
    vec3 rgb;
    if (a == 0.0) rgb = (p1.rgb + p2.rgb + p3.rgb + p4.rgb) * 0.25;
    else rgb = (p1.rgb * p1.a + p2.rgb * p2.a + p3.rgb * p3.a + p4.rgb * p4.a) * 0.25 / a;
    gl_FragColor = vec4(rgb, a);
}
