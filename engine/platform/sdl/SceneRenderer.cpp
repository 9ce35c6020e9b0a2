/*
 * Draws a scene's filled rectangles as SDL geometry, taking each corner from the node's space
 * through its transform and the director's render view to window pixels.
 */
#include "engine/platform/sdl/SceneRenderer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Fills colour rectangles only; stands in until the full scene renderer
// (pictures, text, particles) is part of the engine.
class FillRenderer : public Renderer {
  public:
    // The SDL renderer is borrowed and must outlive this object.
    explicit FillRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

    void fillRect(const AffineTransform& transform, const Size& size,
                  const Color4B& color) override {
        RenderView* view = Director::getInstance()->getRenderView();
        if (!view || color.a == 0)
            return;
        Rect viewport = view->getViewportInPixels();
        float frameHeight = view->getFrameSize().height;
        // The scene's y grows upwards and SDL's downwards, so y is flipped. With a frame 600 high,
        // a viewport origin at 50 and a scale of 2, p.y = 100 gives 600 - 50 - 200 = 350.
        auto toPixels = [&](float x, float y) {
            Point p = transform.apply(Point(x, y));
            return SDL_FPoint{viewport.origin.x + p.x * view->getScaleX(),
                              frameHeight - viewport.origin.y - p.y * view->getScaleY()};
        };
        // Each corner is transformed by itself, so a rotated or skewed rectangle keeps its shape,
        // which an SDL rectangle could not show.
        SDL_FPoint corners[4] = {toPixels(0, 0), toPixels(size.width, 0),
                                 toPixels(size.width, size.height), toPixels(0, size.height)};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = SDL_Vertex{corners[i], SDL_Color{color.r, color.g, color.b, color.a},
                                     SDL_FPoint{0, 0}};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        // Geometry without a texture takes the renderer's draw blend mode; without blending, a
        // translucent fill would overwrite what is below it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
    }

  private:
    SDL_Renderer* renderer_;
};

}  // namespace

std::unique_ptr<Renderer> createSceneRenderer(SDL_Renderer* renderer) {
    log("host: pictures are not drawn yet; colour fills only");
    return std::make_unique<FillRenderer>(renderer);
}

}  // namespace engine
