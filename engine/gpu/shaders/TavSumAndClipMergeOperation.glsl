// The clipped layer (input 2) over what it is clipped to (input 1); the alpha below is kept.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform int pigmentBlending;
_PIGMENT_FUNCTIONS_

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float ta = top.a * inputAlpha;
    vec3 rgb = mix(bottom.rgb, top.rgb, ta);
    if (pigmentBlending == 1) rgb = ta == 0.0 ? bottom.rgb : pigment_mix(bottom.rgb, top.rgb, ta);
    gl_FragColor = vec4(rgb, bottom.a);
}
