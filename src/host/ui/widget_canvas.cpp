#include "host/ui/widget_canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "host/input.h"
#include "host/screen.h"
#include "host/ui/button_widget.h"
#include "host/ui/fade_group.h"
#include "host/ui/scroll_pane.h"
#include "host/ui/slider_widget.h"
#include "host/ui/text_widget.h"

namespace host {

namespace {

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vector2 Centre(const ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Screen order: top to bottom by the middles, then left to right.
bool InScreenOrder(const ScreenRect& a, const ScreenRect& b) {
    const float ay = std::round(a.y + a.h / 2), by = std::round(b.y + b.h / 2);
    if (std::fabs(ay - by) > 1) return ay < by;
    return a.x < b.x;
}

bool IsClickTarget(const Widget* w) {
    if (const auto* b = dynamic_cast<const ButtonWidget*>(w)) return b->Clickable();
    if (const auto* s = dynamic_cast<const SliderWidget*>(w)) return s->Clickable();
    return false;
}

}  // namespace

float WidgetCanvas::Scale() const {
    const float shorter = static_cast<float>(std::min(Screen::width(), Screen::height()));
    return referenceSize > 0 ? shorter / referenceSize : 1.0f;
}

bool WidgetCanvas::LandscapeScreen() { return Screen::width() > Screen::height(); }

void WidgetCanvas::Layout() {
    const int width = Screen::width(), height = Screen::height();
    const std::uint64_t generation = SceneObject::LayoutGeneration();
    LaidOutFor& last = laidOutFor_;
    if (last.valid && last.generation == generation && last.width == width && last.height == height &&
        std::bit_cast<std::uint32_t>(last.referenceSize) == std::bit_cast<std::uint32_t>(referenceSize.get()))
        return;
    // Taken before the layout: a change the layout itself makes (a scroll position kept within
    // its content) only costs one more layout.
    last.valid = true;
    last.generation = generation;
    last.width = width;
    last.height = height;
    last.referenceSize = referenceSize;
    ++last.count;
    placed_.clear();
    sceneObject()->WatchLayout();
    const ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const float scale = Scale();
    const bool landscape = LandscapeScreen();
    for (SceneObject* c : sceneObject()->children()) PlaceTree(c, screen, screen, 1, true, 0, scale, landscape);
    SceneObject::LayoutDone();
}

void WidgetCanvas::PlaceTree(SceneObject* go, const ScreenRect& parent, const ScreenRect& visible, float alpha,
                             bool interactable, int depth, float scale, bool landscape) {
    go->WatchLayout();
    if (!go->activeFlag() || go->IsDestroyPending()) return;
    // Most objects have no fade group; asking once is kept by the object until it changes.
    if (go->GetBehaviour<FadeGroup>())
        for (const auto& b : go->behaviours())
            if (const auto* f = dynamic_cast<const FadeGroup*>(b.get()); f && f->enabled()) {
                alpha *= f->alpha();
                interactable = interactable && f->interactable();
            }
    ScreenRect own = parent;
    ScreenRect view = visible;
    Widget* widget = go->GetBehaviour<Widget>();
    if (widget) {
        own = widget->CurrentPlacement(landscape).Place(parent, scale);
        // The object's own scale grows or shrinks the rectangle about its centre, and its
        // position moves it, in reference pixels (y downwards): what panel clips animate.
        const Vector3 s = go->localScale();
        const Vector3 p = go->localPosition();
        const float cx = own.x + own.w / 2 + p.x * scale, cy = own.y + own.h / 2 + p.y * scale;
        own = {cx - own.w * s.x / 2, cy - own.h * s.y / 2, own.w * s.x, own.h * s.y};
        // Stored only when they changed: a layout that finds everything where it was (the same
        // page laid out again in a process forked from this one) writes nothing to the widgets.
        if (std::memcmp(&widget->rect, &own, sizeof own) != 0) widget->rect = own;
        if (std::memcmp(&widget->visibleArea, &view, sizeof view) != 0) widget->visibleArea = view;
        if (!widget->laidOut_.on) widget->laidOut_.on = true;
        placed_.push_back({widget, alpha, interactable, depth, 0});
    }
    const std::size_t index = placed_.size() - (widget ? 1 : 0);
    // The widget is a scroll pane exactly when it is the object's first scroll pane.
    ScrollPane* pane = widget ? go->GetBehaviour<ScrollPane>() : nullptr;
    if (pane && static_cast<Widget*>(pane) == widget) {
        view = Intersect(view, own);
        // The content is the first widget under the pane: placed unscrolled to learn its
        // height, then moved up by the scroll position.
        for (SceneObject* c : go->children()) {
            Widget* content = c->GetBehaviour<Widget>();
            if (!content || !c->activeFlag()) continue;
            const ScreenRect unscrolled = content->CurrentPlacement(landscape).Place(own, scale);
            pane->SetExtents(unscrolled.h / scale, own.h / scale);
            break;
        }
        ScreenRect shifted = own;
        shifted.y -= pane->position() * scale;
        for (SceneObject* c : go->children())
            PlaceTree(c, shifted, view, alpha, interactable, depth + 1, scale, landscape);
    } else if (widget && widget->flowColumns() > 0) {
        std::vector<SceneObject*> shown;
        for (SceneObject* c : go->children()) {
            c->WatchLayout();  // a hidden cell that shows moves the others
            if (c->activeFlag() && !c->IsDestroyPending()) shown.push_back(c);
        }
        const int n = static_cast<int>(shown.size());
        const int cols = std::min(widget->flowColumns(), std::max(1, n));
        const int rows = (n + cols - 1) / std::max(1, cols);
        const float cellW = own.w / static_cast<float>(cols);
        const float cellH = rows > 0 ? own.h / static_cast<float>(rows) : own.h;
        for (int k = 0; k < n; ++k) {
            const int row = k / cols, col = k % cols;
            const int inRow = std::min(cols, n - row * cols);
            const ScreenRect cell{own.x + (own.w - static_cast<float>(inRow) * cellW) / 2 + static_cast<float>(col) * cellW,
                                  own.y + static_cast<float>(row) * cellH, cellW, cellH};
            PlaceTree(shown[static_cast<std::size_t>(k)], cell, view, alpha, interactable, depth + 1, scale, landscape);
        }
    } else {
        for (SceneObject* c : go->children()) PlaceTree(c, own, view, alpha, interactable, depth + 1, scale, landscape);
    }
    if (widget) placed_[index].end = placed_.size();
}

std::vector<WidgetCanvas::Target> WidgetCanvas::ClickTargets() { return Targets(false); }

std::vector<WidgetCanvas::Target> WidgetCanvas::FocusTargets() { return Targets(true); }

std::vector<WidgetCanvas::Target> WidgetCanvas::Targets(bool heldOutOfSight) {
    Layout();
    std::vector<Target> out;
    const ScreenRect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (const Placed& p : placed_) {
        if (!p.interactable || p.alpha <= 0.01f || !IsClickTarget(p.widget)) continue;
        const Vector2 c = Centre(p.widget->rect);
        const bool inSight = p.widget->visibleArea.Contains(c) && screen.Contains(c);
        if (!inSight) {
            // Out of sight only counts inside a scroll view, which can bring it in.
            if (!heldOutOfSight) continue;
            ScrollPane* pane = PaneAround(p.widget, c);
            if (!pane || pane->sceneObject() == p.widget->sceneObject() || pane->rect.w <= 0 || pane->rect.h <= 0)
                continue;
        } else if (HitTest(c, true) != p.widget) {
            continue;  // hidden under something that takes the press first: not reachable
        }
        out.push_back({p.widget, p.widget->sceneObject()->name(), p.widget->rect});
    }
    std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) { return InScreenOrder(a.rect, b.rect); });
    return out;
}

void WidgetCanvas::BringIntoView(Widget* widget) {
    ScrollPane* pane = PaneAround(widget, Centre(widget->rect));
    if (!pane || pane->sceneObject() == widget->sceneObject()) return;
    const float scale = Scale();
    const float margin = 24 * scale;
    const float top = pane->rect.y, bottom = pane->rect.y + pane->rect.h;
    const float wTop = widget->rect.y, wBottom = widget->rect.y + widget->rect.h;
    if (wBottom + margin > bottom) pane->ScrollTo(pane->position() + (wBottom + margin - bottom) / scale);
    else if (wTop - margin < top) pane->ScrollTo(pane->position() - (top - (wTop - margin)) / scale);
}

void WidgetCanvas::HandleNavigation() {
    if (Input::lastDevice() == InputDevice::Pointer) focusShown_ = false;
    // Without a focus showing, only a key can start anything here.
    if (!focusShown_ && !Input::AnyKeyDown()) return;
    const bool next = Input::NavDown(Nav::Next);
    const bool elsewhere = navigationElsewhere && navigationElsewhere();
    if (elsewhere && focusShown_ && Input::NavDown(Nav::Cancel)) {
        // Back to the board.
        Input::ConsumeNav(Nav::Cancel);
        focusShown_ = false;
        return;
    }
    if (elsewhere && !focusShown_ && !next) return;
    if (focusShown_ && !focus_.Get()) focusShown_ = false;
    std::vector<Target> shown;
    if (focusShown_) shown = FocusTargets();
    if (focusShown_ && std::none_of(shown.begin(), shown.end(), [&](const Target& t) { return t.widget == focus_.Get(); })) {
        // The page changed under the focus: it goes to the new page's first choice at once,
        // or to the board when the board takes the keys.
        focus_ = nullptr;
        if (shown.empty() || elsewhere) {
            focusShown_ = false;
            return;
        } else {
            focus_ = shown.front().widget;
            const std::string preferred = preferredFocus ? preferredFocus() : std::string();
            for (const Target& t : shown)
                if (!preferred.empty() && t.name == preferred) focus_ = t.widget;
            BringIntoView(focus_.Get());
        }
    }
    const Nav directions[4]{Nav::Up, Nav::Down, Nav::Left, Nav::Right};
    int direction = -1;
    for (int i = 0; i < 4; ++i)
        if (Input::NavDown(directions[i])) direction = i;
    const bool confirm = Input::NavDown(Nav::Confirm);
    if (direction < 0 && !confirm && !next) return;

    std::vector<Target> targets = FocusTargets();
    if (targets.empty()) {
        focus_ = nullptr;
        return;
    }
    auto at = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.widget == focus_.Get(); });
    for (Nav n : {Nav::Up, Nav::Down, Nav::Left, Nav::Right, Nav::Confirm, Nav::Next}) Input::ConsumeNav(n);
    if (!focusShown_ || at == targets.end()) {
        // The first key only shows where the focus is.
        if (at == targets.end()) {
            focus_ = targets.front().widget;
            const std::string preferred = preferredFocus ? preferredFocus() : std::string();
            for (const Target& t : targets)
                if (!preferred.empty() && t.name == preferred) focus_ = t.widget;
        }
        focusShown_ = true;
        BringIntoView(focus_.Get());
        return;
    }
    if (confirm) {
        Widget* w = focus_.Get();
        const Vector2 c = Centre(w->rect);
        w->PointerDown(c);
        w->PointerUp(c, true);
        return;
    }
    if (next) {
        ++at;
        focus_ = at == targets.end() ? targets.front().widget : at->widget;
        BringIntoView(focus_.Get());
        return;
    }
    // The nearest target whose middle lies in the direction asked, a step across the
    // direction counting twice as much as one along it.
    const Vector2 from = Centre(at->rect);
    const float dx[4]{0, 0, -1, 1}, dy[4]{-1, 1, 0, 0};
    Widget* best = nullptr;
    float bestScore = 0;
    for (const Target& t : targets) {
        if (t.widget == at->widget) continue;
        const Vector2 c = Centre(t.rect);
        const float along = (c.x - from.x) * dx[direction] + (c.y - from.y) * dy[direction];
        const float across = std::fabs((c.x - from.x) * dy[direction] - (c.y - from.y) * dx[direction]);
        if (along <= 1) continue;
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = t.widget;
            bestScore = score;
        }
    }
    if (best) {
        focus_ = best;
        BringIntoView(best);
    }
}

void WidgetCanvas::PaintFocus(Renderer& renderer, float scale) const {
    const Widget* w = focus_.Get();
    if (!focusShown_ || !w || !w->sceneObject()->activeInTree()) return;
    const float pad = 8 * scale, thick = 7 * scale;
    const ScreenRect r{w->rect.x - pad, w->rect.y - pad, w->rect.w + 2 * pad, w->rect.h + 2 * pad};
    const Color ink{1.0f, 0.86f, 0.25f, 1.0f};
    auto box = [&](float x, float y, float bw, float bh) { renderer.FillRect({x, y, bw, bh}, ink); };
    box(r.x, r.y, r.w, thick);
    box(r.x, r.y + r.h - thick, r.w, thick);
    box(r.x, r.y + thick, thick, r.h - 2 * thick);
    box(r.x + r.w - thick, r.y + thick, thick, r.h - 2 * thick);
}

std::vector<std::string> WidgetCanvas::VisibleTexts() {
    Layout();
    struct Item {
        ScreenRect rect;
        std::string text;
    };
    std::vector<Item> items;
    for (const Placed& p : placed_) {
        const auto* t = dynamic_cast<const TextWidget*>(p.widget);
        // A group that takes no clicks is on its way out: its texts no longer count.
        if (!t || !t->enabled() || t->text.empty() || !p.interactable || p.alpha <= 0.01f || t->color.a <= 0) continue;
        const ScreenRect seen = Intersect(t->rect, t->visibleArea);
        if (seen.w < 1 || seen.h < 1) continue;
        items.push_back({t->rect, t->text});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return InScreenOrder(a.rect, b.rect); });
    std::vector<std::string> out;
    for (Item& i : items) out.push_back(std::move(i.text));
    return out;
}

Widget* WidgetCanvas::HitTest(Vector2 at, bool pointerOnly) {
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        Widget* w = it->widget;
        if (!w->enabled() || !it->interactable || it->alpha <= 0.01f) continue;
        if (!w->rect.Contains(at) || !w->visibleArea.Contains(at)) continue;
        if (w->TakesPointer()) return w;
        if (w->blocksPointer || dynamic_cast<ScrollPane*>(w)) {
            if (pointerOnly && !dynamic_cast<ScrollPane*>(w)) return nullptr;
            if (!pointerOnly) return w;
        }
    }
    return nullptr;
}

bool WidgetCanvas::Covers(Vector2 screen) {
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        const Widget* w = it->widget;
        if (!w->enabled() || it->alpha <= 0.01f) continue;
        if ((w->blocksPointer || w->TakesPointer() || dynamic_cast<const ScrollPane*>(w)) && w->rect.Contains(screen) &&
            w->visibleArea.Contains(screen))
            return true;
    }
    return false;
}

ScrollPane* WidgetCanvas::PaneAround(Widget* widget, Vector2 at) {
    for (SceneObject* go = widget ? widget->sceneObject() : nullptr; go && go != sceneObject(); go = go->parent())
        if (auto* pane = go->GetBehaviour<ScrollPane>(); pane && pane->IsRunning()) return pane;
    // Not over a widget inside a pane: the topmost pane under the point.
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it)
        if (auto* pane = dynamic_cast<ScrollPane*>(it->widget); pane && pane->IsRunning() && pane->rect.Contains(at))
            return pane;
    return nullptr;
}

void WidgetCanvas::OnEnabled() {
    Ref<WidgetCanvas> self = this;
    Input::ClaimScreenArea(this, [self](Vector2 p) { return self && self->Covers(p); });
}

void WidgetCanvas::OnDisabled() { Input::ReleaseScreenArea(this); }

void WidgetCanvas::OnFrame() {
    Layout();
    // No press, drag, wheel or key now and no focus showing: neither the pointer nor the keys
    // have anything to do.
    if (!focusShown_ && Input::Quiet() && !Input::GetMouseButton(0)) {
        // Laid out for what stands now (a layout may itself have changed what it reads), every
        // frame would do nothing until one of these changes.
        if (laidOutFor_.generation == SceneObject::LayoutGeneration()) {
            SceneObject::WakeOnLayout(this);
            Screen::WakeOnResize(this);
            Input::WakeOnInput(this);
            referenceSize.Watch(this);
            SleepFrames();
        }
        return;
    }
    HandlePointer();
    HandleNavigation();
}

void WidgetCanvas::HandlePointer() {
    if (!Input::PointerButtonOrWheel()) return;
    const Vector2 at = Input::pointerPosition();
    const float scale = Scale();
    if (Input::GetMouseButtonDown(0)) {
        Widget* hit = HitTest(at, false);
        captured_ = hit && hit->TakesPointer() ? hit : nullptr;
        capturedPane_ = hit ? PaneAround(hit, at) : nullptr;
        if (capturedPane_ && !capturedPane_->rect.Contains(at)) capturedPane_ = nullptr;
        pressAt_ = at;
        scrolling_ = false;
        if (captured_) captured_->PointerDown(at);
        if (capturedPane_) capturedPane_->BeginDrag(at.y);
    } else if (Input::GetMouseButton(0)) {
        if (capturedPane_ && !scrolling_ && std::fabs(at.y - pressAt_.y) > dragThreshold * scale) {
            // The press became a drag of the scroll view: the button under it lets go.
            scrolling_ = true;
            if (captured_) captured_->PointerCancel();
            captured_ = nullptr;
        }
        if (scrolling_ && capturedPane_) capturedPane_->Drag(at.y, scale);
        if (captured_) captured_->PointerDrag(at);
    }
    if (Input::GetMouseButtonUp(0)) {
        if (Widget* w = captured_.Get()) {
            captured_ = nullptr;
            w->PointerUp(at, w->rect.Contains(at) && w->visibleArea.Contains(at));
        }
        if (ScrollPane* pane = capturedPane_.Get()) {
            pane->EndDrag();
            if (!scrolling_) pane->velocity = 0;
        }
        capturedPane_ = nullptr;
        scrolling_ = false;
    }
    if (const float wheel = Input::wheelDelta(); wheel != 0)
        if (ScrollPane* pane = PaneAround(HitTest(at, false), at)) pane->Wheel(wheel);
}

void WidgetCanvas::Paint(Renderer& renderer) {
    Layout();
    WidgetPaint paint;
    paint.scale = Scale();
    // Scroll views cut what lies under them: a clip is pushed for each pane and popped once
    // the painting leaves its subtree.
    std::vector<std::size_t> clipEnds;
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        while (!clipEnds.empty() && i >= clipEnds.back()) {
            renderer.PopClip();
            clipEnds.pop_back();
        }
        if (!p.widget->enabled() || p.alpha <= 0.0f) continue;
        paint.alpha = p.alpha;
        p.widget->Paint(renderer, paint);
        if (dynamic_cast<const ScrollPane*>(p.widget)) {
            renderer.PushClip(p.widget->rect);
            clipEnds.push_back(p.end);
        }
    }
    while (!clipEnds.empty()) {
        renderer.PopClip();
        clipEnds.pop_back();
    }
    PaintFocus(renderer, paint.scale);
}

}  // namespace host
