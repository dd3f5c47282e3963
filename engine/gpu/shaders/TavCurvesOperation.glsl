// Curves from a 256 x 5 one-channel lookup: rows composite, red, green, blue, alpha; column k is
// the curve's output for the 8-bit input k. Each colour channel goes through its own curve and then
// the composite one; alpha through its curve when asked, and never for a transparent pixel.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTextureAux;
uniform int processAlpha;

float curve(float v, float row) { return texture2D(inputImageTextureAux, vec2(v, (row + 0.5) / 5.0)).r; }

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    vec3 rgb = vec3(curve(p.r, 1.0), curve(p.g, 2.0), curve(p.b, 3.0));
    float a = processAlpha == 1 && p.a > 0.0 ? curve(p.a, 4.0) : p.a;
    gl_FragColor = vec4(curve(rgb.r, 0.0), curve(rgb.g, 0.0), curve(rgb.b, 0.0), a);
}
