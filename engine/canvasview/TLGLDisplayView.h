#pragma once
// The view that shows the picture: an OpenGL widget in the engine's share group that draws the
// display buffer's tiles handed to it by the canvas controller, straight from the engine's tile
// textures, as quads placed by the canvas transform. The tile shader blends each tile across its
// borders with its neighbours (no seams under bilinear filtering), matches the document's colour
// profile to the display through a look-up cube, and composes the result over a checkerboard
// that is fixed to the screen.
//
// A frame is prepareToDisplay, optionally clear, draw, display, finishDrawing. The engine work of
// a frame (the look-up table, loading tiles to the GPU, reading the neighbours' corner pixels)
// runs first in the engine context; then the widget's own context draws into its framebuffer
// object. The frame persists between refreshes (partial updates); paintGL redraws the last
// frame only when Qt asks for reasons of its own (expose, resize). A frame told which document
// area changed draws only the view pixels showing it (scissored, and only the tiles that reach
// them) and updates only those pixels of the widget, as long as the rest of the last frame still
// stands: same tiles, transform, sampling and colour table, and no clear. Main thread only.
//
// Over the tiles every frame draws what helps the user place things: the border (on frames that
// start with a clear), the pixel grid, the grid, the perspective grid with its horizon, the
// guides and the smoothing rope. The guides model places them; the view only rasterises them.
// The perspective grid's many anti-aliased lines are drawn into a texture of the view's size
// only when the guides ask, and laid over each frame with one quad.

#include "engine/canvas/TavCanvasDisplayInterface.h"
#include "engine/image/TavImageGuidesDrawing.h"
#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <QList>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QTransform>
#include <qopengl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

class TavImage3;
class TavPropertyObject;
class TavStorage2;
class TavTimer;
class QOpenGLExtraFunctions;
class TLColorProfileLookup;

class TLGLDisplayView : public QOpenGLWidget, public TavCanvasDisplayInterface {
public:
    // One tile of a frame: its level, its storage, its corners in canvas-view points (y down) and
    // the part of its texture to show.
    struct TileDescription {
        int tileLevel = 1;
        std::shared_ptr<TavStorage2> storage;
        QList<TavPoint> vertices;
        TavRect textureCoords;
    };
    using Tiles = QList<TileDescription>;
    // The 3 x 3 neighbourhood of a tile, [x + 1][y + 1], null where there is none.
    using Neighbourhood = std::array<std::array<std::shared_ptr<TavStorage2>, 3>, 3>;
    // Each tile's neighbourhood by the tile's storage identifier.
    using SurroundingTilesMap = std::unordered_map<int64_t, Neighbourhood>;

    // The tiles of the list next to each tile of the list at the same level.
    static SurroundingTilesMap surroundingTilesMapForTiles(const Tiles& tiles);
    // The tile offset of the neighbour sampler 1..4: top (0, −1), left, right, bottom.
    static TavPoint coordinatesForTileIndex(int index);

    // The 2.1 compatibility format with a 24-bit depth buffer and no wait for the vertical blank.
    static QSurfaceFormat displayFormat();

    explicit TLGLDisplayView(QWidget* parent = nullptr);
    ~TLGLDisplayView() override;

    // Ready once the first resize after the start-up delay has been handled.
    bool isReady() const { return m_ready; }

    // --- A frame -----------------------------------------------------------------------------
    // With the document area that changed since the last frame, the frame may be partial;
    // without it the frame is whole.
    void prepareToDisplay(const std::optional<TavRect>& damagedDocumentRect = std::nullopt);
    // Dark grey; the frame then gets its border again.
    void clear();
    void draw();
    void display();
    void finishDrawing();
    // The next two frames start with a clear.
    void erase() { m_forcedEraseCounter = 2; }
    // Prepare, draw (when the view has pixels) and display the current tiles.
    void redraw();

    const Tiles& drawTiles() const { return m_drawTiles; }
    // Rebuilds the neighbour map unless interpolation is off.
    void setDrawTiles(const Tiles& tiles);
    const QTransform& canvasTransform() const { return m_canvasTransform; }
    // The pixels the current or last frame draws, in GL window coordinates (y up): the whole view
    // unless the frame is partial.
    const QRect& framePixels() const { return m_framePixels; }
    void setCanvasTransform(const QTransform& transform) { m_canvasTransform = transform; }

    // Plain nearest sampling at exactly 1:1 unrotated and when magnified more than three times.
    static bool isInterpolationDisabledForZoomAngle(double mipmapZoom, double angle);
    bool isInterpolationDisabled() const;

    int backingWidth() const { return m_backingWidth; }
    int backingHeight() const { return m_backingHeight; }
    // The backing size at the last resize handling.
    int oldBackingWidth() const { return m_oldBackingWidth; }
    int oldBackingHeight() const { return m_oldBackingHeight; }
    // The number of coming frames that start with a clear.
    int forcedEraseCounter() const { return m_forcedEraseCounter; }
    // Set once the start-up delay has passed; resizes before it are not handled.
    bool windowIsReady() const { return m_windowIsReady; }
    // The tile program of the last frame's last pass; none before the first frame or when it failed to link.
    QOpenGLShaderProgram* displayProgram() const { return m_displayProgram; }
    const SurroundingTilesMap& surroundingTilesMap() const { return m_surroundingTilesMap; }
    bool windowResizing() const { return m_windowResizing; }
    void setWindowResizing(bool resizing) { m_windowResizing = resizing; }
    // The look-up table of the document's colour profile.
    TLColorProfileLookup& colorProfileLookup() { return *m_colorProfileLookup; }

    // The window moved to another screen: the look-up table is rebuilt for its colours and the
    // canvas refreshed.
    void didChangeScreenColorProfile();
    // The window moved to a screen of another pixel ratio: the canvas takes that ratio as its
    // scale, and the backing size follows.
    void viewDidChangeBackingProperties();

    // --- Marching ants (between draw and display) -----------------------------------------
    // Converts a group's points in place from view points (y down) to clip space.
    void prepareAntsForOpenGLDisplay(TavPointGroup& group) override;
    // The group's points, already in clip space, as GL points one screen point wide.
    void drawMarchingAntsWithColor(const TavPointGroup& group, const TavColor& color);

    // --- Overlays (at the end of draw) ----------------------------------------------------------
    // The grids, guides and smoothing rope of the active image, in the order they overlap.
    void drawGuidelines();
    // Draws the perspective grid into its texture when the guides ask for it.
    void renderPerspectiveGridIfNecessary(TavImage3& image, TavImageGuidesDrawing& guides);
    // How many times the perspective grid was drawn into its texture.
    int perspectiveRenderCount() const { return m_perspectiveRenderCount; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;

private:
    // The nearest corner pixel of each diagonal neighbour (top-left, top-right, bottom-left,
    // bottom-right); red −1 marks an absent neighbour.
    using CornerPixels = std::array<std::array<float, 4>, 4>;

    // How a program samples a tile: the nearest texel; mixed from the tile's own texels, for
    // the fragments at least a texel inside it; or mixed across the tile's borders.
    enum class TileSampling { kNearest, kInside, kAcrossBorders };
    // What of a tile a pass draws: all of it, the inside, or the ring around the inside.
    enum class TilePart { kWhole, kInside, kBorderRing };
    struct TileVertex {
        TavPoint point;
        double s, t;
    };

    // The tile program of the sampling, with or without the colour look-up, linked on first use;
    // null when it failed to link.
    QOpenGLShaderProgram* displayProgramFor(TileSampling sampling, bool colorProfile);
    // One pass over the frame's tiles; false when its program is missing.
    bool drawTilesWith(TileSampling sampling, TilePart part);
    // Whether the framebuffer holds the frame the current tiles would draw, apart from the damage.
    bool lastFrameStandsOutside(const TavRect& damagedDocumentRect) const;
    // The backing pixels (GL window coordinates) showing the document rectangle, with a margin
    // for the texels a pixel mixes.
    QRect pixelsShowingDocumentRect(const TavRect& rect) const;
    QRect pixelsOfTile(const TileDescription& tile) const;
    QRect wholeFramePixels() const { return {0, 0, m_backingWidth, m_backingHeight}; }
    void updateOpenGLSize();
    void initTimerAction();
    void setDisplayFramebuffer();
    void readCornerPixels();
    void bindColorProfileAndSetUniforms();
    void setTileUniforms(const TileDescription& tile);
    // The neighbour samplers on units 2 (top), 3 (left), 4 (right), 5 (bottom).
    void setUniformsForSurroundingTextures();
    // The nearest corner pixel of each diagonal neighbour of the tile, read before the frame.
    void setUniformsForSurroundingCornersPixelsForStorage(const TavStorage2& storage);
    // Binds the tile's neighbours to units 2..5 (the tile itself where one is absent) and sets which of
    // them exist.
    void bindSurroundingTexturesForTileStorageMinFilterMagFilterWithClamp(TavStorage2& tile, GLenum minFilter, GLenum magFilter,
                                                                          GLenum wrap);
    void drawTile(const TileDescription& tile, TilePart part);
    // A triangle strip of up to ten vertices in view points.
    void drawStrip(std::span<const TileVertex> vertices);
    void drawBorder();
    void restoreEngineContext();
    // A quad of four view points (y up, given around it) in the flat colour.
    void drawRectFrom4PointsInScreenSpace(const std::array<TavPoint, 4>& points);
    void drawFlatQuads(const QList<std::array<TavPoint, 4>>& quads, const TavColor& color);
    // The lines of one vanishing point in the colour item's colour.
    void renderPerspectiveGridWithArrayColorItem(const QList<TavImageGuidesDrawing::PerspectiveLine>& lines,
                                                 const std::shared_ptr<TavPropertyObject>& colorItem);
    void drawPerspectiveGrid(TavImage3& image, TavImageGuidesDrawing& guides);
    // The texture of the backing size and its framebuffer; false when they cannot be made.
    bool preparePerspectiveTextureAndFramebuffer();
    void destroyPerspectiveTexture();
    // Whether dynamic guides show: during a tool gesture or for a tool that forces them.
    static bool dynamicGuidelinesShown();

    QOpenGLExtraFunctions* m_gl = nullptr;
    // The tile programs by variant (sampling times 2, plus 1 with the colour look-up), and the
    // current pass's.
    std::array<std::unique_ptr<QOpenGLShaderProgram>, 6> m_displayPrograms;
    std::array<bool, 6> m_displayProgramFailed{};
    QOpenGLShaderProgram* m_displayProgram = nullptr;
    // The flat-colour program of the marching ants, the border, the grids and the guides.
    std::unique_ptr<QOpenGLShaderProgram> m_marchingAntsProgram;
    // The perspective grid: laid over the view with its horizon, and its lines drawn off screen.
    std::unique_ptr<QOpenGLShaderProgram> m_perspectiveGridProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_perspectiveLineGridProgram;
    GLuint m_perspectiveFramebuffer = 0;
    GLuint m_perspectiveTexture = 0;
    QSize m_perspectiveTextureSize;
    int m_perspectiveRenderCount = 0;
    std::unique_ptr<TLColorProfileLookup> m_colorProfileLookup;
    std::unique_ptr<TavTimer> m_initTimer;
    int m_backingWidth = 0;
    int m_backingHeight = 0;
    int m_oldBackingWidth = 0;
    int m_oldBackingHeight = 0;
    int m_forcedEraseCounter = 0;
    bool m_ready = false;
    bool m_windowIsReady = false;
    bool m_windowResizing = false;
    bool m_cleared = false;
    bool m_watchesScreen = false;
    // The widget's framebuffer holds the current frame: paintGL has nothing to add.
    bool m_frameRendered = false;
    // Between prepareToDisplay and display.
    bool m_inFrame = false;
    bool m_partialFrame = false;
    QRect m_framePixels;
    // The framebuffer holds the last frame drawn (the widget keeps it until a resize).
    bool m_framebufferHoldsLastFrame = false;
    float m_leftSpacing = 0;
    float m_topSpacing = 0;
    Tiles m_drawTiles;
    // The tiles of the last frame drawn, for redraws that Qt asks for, and how they were drawn.
    Tiles m_lastDrawnTiles;
    QTransform m_lastDrawnTransform;
    bool m_lastDrawnInterpolated = false;
    int m_lastDrawnTableGeneration = 0;
    QTransform m_canvasTransform;
    SurroundingTilesMap m_surroundingTilesMap;
    std::unordered_map<int64_t, CornerPixels> m_cornerPixels;
};
