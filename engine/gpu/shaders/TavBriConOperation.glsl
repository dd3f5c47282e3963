// Brightness and contrast, by the linear formula or the curved one.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float brightness;
uniform float contrast;
uniform int linear;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    vec3 rgb;
    if (linear == 1) {
        rgb = clamp((p.rgb - 0.5) * (contrast + 1.0) + 0.5, 0.0, 1.0) + brightness;
    } else {
        // The curves are defined on [0, 1] only.
        vec3 c = clamp(p.rgb, 0.0, 1.0);
        if (brightness < 0.0) rgb = mix(c, asin(c) / (3.1415926 / 2.0), -2.0 * brightness);
        else rgb = mix(c, 1.0 - pow(max(1.0 - sin(c * 3.1415926 / 2.0), 0.0), vec3(1.7)), brightness);
        rgb = clamp(rgb, 0.0, 1.0);
        float k = contrast >= 0.0 ? contrast / 2.0 : contrast / 4.0;
        rgb = clamp(rgb - k * 0.2 * sin(2.0 * 3.14159 * rgb), 0.0, 1.0);
    }
    gl_FragColor = vec4(rgb, p.a);
}
