// The draw records of the layout tests: what each frame put on the screen, and what was painted into
// pictures made in code.
#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"

namespace plat {

void Gfx::record(DrawRecord::Kind k, const std::string& what, double x1, double y1, double x2, double y2,
                 double alpha, double text_px, int frame, uint32_t color, bool round, double line) {
    if (!recording_) return;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool painted = target != canvas_;
    if (painted && painting_.empty()) return;
    DrawRecord r;
    r.kind = k;
    r.what = what;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.text_px = text_px;
    r.alpha = alpha;
    r.color = color;
    r.round = round;
    r.line = line;
    // Pictures painted in code draw into their own texture: their texts (and the faces of their
    // plates) are kept apart.
    if (painted) {
        int tw = 0, th = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &tw, &th);
        r.by = painting_;
        r.clip_x2 = tw;
        r.clip_y2 = th;
        r.frame = painting_frame_;
        painted_.push_back(std::move(r));
        return;
    }
    if (const Instance* i = engine().drawing_instance()) {
        r.by = i->kind_name();
        r.instance = i->id();
    }
    r.gui = engine().drawing_gui();
    r.clip_x1 = clip_[0];
    r.clip_y1 = clip_[1];
    r.clip_x2 = clip_[2];
    r.clip_y2 = clip_[3];
    r.frame = frame;
    r.backdrop = backdrop_;
    records_.push_back(std::move(r));
}

}  // namespace plat
