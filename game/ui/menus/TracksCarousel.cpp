/*
 * Builds a horizontal strip of track slides and centres one by moving the whole strip. Start
 * creates the slides and picks the first centre; later taps and swipes end in SetCenter, which
 * stores the choice, swaps the active slide and sets up the movement that Update carries out. Both
 * clear viewChecked, and LateUpdate then switches slides on or off by their distance.
 * CarouselDragArea forwards its drag events to the carousel.
 */
#include "game/ui/menus/TracksCarousel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Tracks.h"
#include "game/ui/Panel.h"
#include "game/ui/menus/ITrackSlide.h"

namespace game {

void TracksCarousel::SetPracticeTrackNotice(Panel* notice) { practiceTrackNotice = notice; }
void CarouselDragArea::SetCarousel(TracksCarousel* c) { carousel = c; }

void TracksCarousel::Awake() {
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    slides.clear();
    // Placeholders left in the strip go.
    for (engine::Transform* child : transform().Children()) engine::GameObject::Destroy(child->gameObject());
}

void TracksCarousel::Start() {
    const Tracks* tracks = Tracks::Instance();
    const std::vector<Track> all = tracks != nullptr ? tracks->GetAll() : std::vector<Track>{};
    // 1.
    float x = 0.0f;
    for (const Track& track : all) {
        const SlidePrefab& prefab = track.IsPracticeTrack() ? practiceTrackSlidePrefab : standardTrackSlidePrefab;
        if (!prefab) continue;
        ITrackSlide& slide = prefab(gameObject());
        slide.SetTrack(track);
        // Inactive to begin with; SetCenter activates the chosen slide once the strip is complete.
        slide.SetActive(false);
        slide.GetGameObject().SetName(track.id);  // scripts and tests find slides by track
        if (auto* rt = slide.GetGameObject().GetComponent<engine::RectTransform>()) {
            rt->SetAnchor({0.0f, 0.5f});
            rt->SetPivot({0.5f, 0.5f});
            rt->SetAnchoredPosition({x, 0.0f});
        }
        x += slideWidth + slidesSpacing;
        slides.push_back(&slide);
    }
    totalTracks = static_cast<int>(slides.size());
    if (totalTracks == 0) return;
    // 2.
    std::optional<std::string> choice = initialTrack;
    // A track set in initialTrack beforehand wins over the remembered one, and firstTrackId is the
    // last resort.
    if (!choice) choice = PreferencesManager::ActiveTrack();
    if (!choice) choice = firstTrackId;
    initialTrack = choice;
    // 3.
    center = GetCenter(choice);
    SetCenter(center, false);
    // 4.
    if (!PreferencesManager::PracticeTracksSeen()) PracticeNoticeVisible(true);
}

// A missing or unknown id gives 0, so a remembered track that has left the catalogue falls back to
// the first position.
int TracksCarousel::GetCenter(const std::optional<std::string>& trackId) {
    const Tracks* tracks = Tracks::Instance();
    if (!trackId || tracks == nullptr) return 0;
    const std::vector<Track> all = tracks->GetAll();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].id == *trackId) return static_cast<int>(i);
    }
    return 0;
}

// The strip moves left to bring later slides to the middle: with a width of 600 and spacing of 40,
// position 2 gives -1280. Position 0 is returned apart, since the product would be -0.0.
float TracksCarousel::TargetX(int pos) const {
    if (pos == 0) return 0.0f;
    return -(slideWidth + slidesSpacing) * static_cast<float>(pos);
}

float TracksCarousel::StripX() const { return rectTransform != nullptr ? rectTransform->AnchoredPosition().x : 0.0f; }

void TracksCarousel::SetCenter(int pos, bool animated) {
    // With no slides totalTracks is 0, so every position is refused before the array is touched.
    if (pos < 0 || pos >= totalTracks) return;
    viewChecked = false;
    ITrackSlide* slide = slides[static_cast<std::size_t>(pos)];
    const std::string id = slide->GetTrack().id;
    // 2. Every centring is remembered.
    PreferencesManager::SetActiveTrack(id);
    // 3.
    if (!PreferencesManager::PracticeTracksSeen() && id == hidePracticeNoticeOnTrack) PracticeNoticeVisible(false);
    // 4.
    if (center >= 0 && center < totalTracks) slides[static_cast<std::size_t>(center)]->SetActive(false);
    // Has to follow the deactivation of the old centre: on the first call from Start both are the
    // same slide, which would otherwise end inactive.
    slide->SetActive(true);
    center = pos;
    // 5., 6.
    const float target = TargetX(pos);
    if (rectTransform == nullptr) return;
    if (!animated) {
        rectTransform->SetAnchoredPosition({target, rectTransform->AnchoredPosition().y});
        // 1 means at rest, so this also stops a movement still under way.
        animationTime = 1.0f;
        return;
    }
    // Starting from the strip's present place lets a new choice interrupt a movement without a
    // jump.
    originX = rectTransform->AnchoredPosition().x;
    targetX = target;
    animationTime = 0.0f;
}

void TracksCarousel::ShowSlidesInView() {
    // Slides far outside the view are switched off: drawing them costs a frame its budget.
    const auto* parent = transform().Parent() != nullptr ? transform().Parent()->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    const float halfView = parent != nullptr ? parent->Size().x * 0.5f : 0.0f;
    const float stride = slideWidth + slidesSpacing;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        const float x = StripX() + stride * static_cast<float>(i);
        // x is the slide's offset from the centred place. With a half view of 500 and a stride of
        // 640 the limit is 1140: neighbours at 640 stay on, while a slide at 1280 goes off. The
        // extra stride has neighbours ready before they scroll in. Without a parent size every
        // slide stays on.
        const bool near = halfView <= 0.0f || std::fabs(x) <= halfView + stride;
        engine::GameObject& slide = slides[i]->GetGameObject();
        if (slide.ActiveSelf() != near) slide.SetActive(near);
    }
}

void TracksCarousel::LateUpdate() {
    // The distance check runs only after SetCenter or a movement step has cleared the flag, not on
    // every frame.
    if (viewChecked) return;
    viewChecked = true;
    ShowSlidesInView();
}

void TracksCarousel::Update() {
    if (animationTime >= 1.0f || rectTransform == nullptr) return;
    // The last step may pass 1; that frame still places the strip, and the next call returns
    // above.
    animationTime += engine::Time::DeltaTime() * animationSpeed;
    const float factor = engine::Clamp01(animationCurve.Evaluate(animationTime));
    rectTransform->SetAnchoredPosition({engine::Lerp(originX, targetX, factor), rectTransform->AnchoredPosition().y});
    viewChecked = false;
}

void TracksCarousel::SlideClicked(const std::string& trackId) {
    const int pos = GetCenter(trackId);
    // Tapping the centred track again neither restarts the movement nor rewrites the preference.
    if (pos != center) SetCenter(pos, true);
}

void TracksCarousel::PracticeNoticeVisible(bool visible) {
    Panel* notice = practiceTrackNotice.Get();
    if (visible && notice != nullptr) notice->gameObject().SetActive(true);
    // Marked as seen on hiding, not on showing, so a notice that was never dismissed returns at
    // the next Start.
    if (!visible) PreferencesManager::SetPracticeTracksSeen(true);
    if (notice != nullptr) notice->Toggle(visible, true);
}

void TracksCarousel::DraggedTo(engine::Vec2 point) {
    // Only horizontal distance counts. If it reaches the threshold, a drag from x 400 to 250 goes
    // to center + 1 and the reverse to center - 1; past either end nothing happens.
    if (std::fabs(point.x - dragFrom.x) < SwipeThreshold) return;
    const int next = point.x < dragFrom.x ? center + 1 : center - 1;
    if (next >= 0 && next < totalTracks) SetCenter(next, true);
}

void TracksCarousel::OnBeginDrag(engine::PointerEventData& event) { dragFrom = event.position; }
// The strip does not follow the finger; only the start and end points decide.
void TracksCarousel::OnDrag(engine::PointerEventData& /*event*/) {}
void TracksCarousel::OnEndDrag(engine::PointerEventData& event) { DraggedTo(event.position); }

void CarouselDragArea::OnBeginDrag(engine::PointerEventData& event) {
    if (TracksCarousel* c = carousel.Get()) c->OnBeginDrag(event);
}
void CarouselDragArea::OnDrag(engine::PointerEventData& event) {
    if (TracksCarousel* c = carousel.Get()) c->OnDrag(event);
}
void CarouselDragArea::OnEndDrag(engine::PointerEventData& event) {
    if (TracksCarousel* c = carousel.Get()) c->OnEndDrag(event);
}

}  // namespace game
