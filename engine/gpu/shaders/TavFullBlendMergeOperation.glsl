// An effect result (input 2) laid over the backdrop (input 1) at the opacity "inputAlpha".
// resultMode 3: the effect replaces the backdrop; 1 keeps the backdrop's alpha; 2 makes it opaque.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform int resultMode;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    if (resultMode == 3 || (top.a == 1.0 && inputAlpha == 1.0 && resultMode != 1)) {
        gl_FragColor = top;
    } else {
        float ta = top.a * inputAlpha;
        float a = mix(ta, 1.0, bottom.a);
        vec3 rgb = mix(bottom.rgb, top.rgb, a > 0.0 ? ta / a : 0.0);
        if (resultMode == 1) a = bottom.a;
        else if (resultMode == 2) a = 1.0;
        gl_FragColor = vec4(rgb, a);
    }
}
