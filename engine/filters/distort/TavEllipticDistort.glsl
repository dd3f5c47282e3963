// What the twirl, pinch and circle waves share: the member's ellipticBox (the reference box's
// width and height) and ellipticMap (the normalised offset n of a pixel, |n| = r, to the offset it
// reads, false outside the area). Inside the area the pixel reads the input at the mapped document
// location; outside it keeps its own pixel.
void main()
{
    vec2 p = filFragCoordToDocumentLocation(gl_FragCoord.xy);
    vec2 box = ellipticBox() * scale / 2.0;
    vec2 s = proportional == 1 ? box : vec2(min(box.x, box.y));
    if (s.x == 0.0) s.x = 0.0001;
    if (s.y == 0.0) s.y = 0.0001;
    vec2 n = (p - center) / s;
    vec2 m;
    if (!ellipticMap(n, length(n), m)) {
        gl_FragColor = filTexture2DAtDocumentLocation(inputImageTexture, p);
        return;
    }
    vec2 q = center + s * m;
    gl_FragColor = interpolation == 1 ? filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, q)
                                      : filTexture2DAtDocumentLocation(inputImageTexture, floor(q) + 0.5);
}
