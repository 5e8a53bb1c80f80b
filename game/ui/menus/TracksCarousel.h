#pragma once
// The main menu's strip of track slides: one slide centred at a time (the
// track the next race is played on, remembered as ActiveTrack), moved by a
// swipe (one slide per swipe) or a tap on another slide, with an eased
// motion; and the one-time notice that points at the practice tracks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class ITrackSlide;
class Panel;

class TracksCarousel : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    // Builds a slide under the strip.
    using SlidePrefab = std::function<ITrackSlide&(engine::GameObject& strip)>;
    static constexpr float SwipeThreshold = 50.0f;  // pixels
    static constexpr float AnimationSpeed = 3.0f;   // a motion lasts a third of a second

    void SetSlidePrefabs(SlidePrefab standard, SlidePrefab practice) {
        standardTrackSlidePrefab = std::move(standard);
        practiceTrackSlidePrefab = std::move(practice);
    }
    void SetAnimationCurve(engine::Curve curve) { animationCurve = std::move(curve); }
    void SetFirstTrackId(std::string id) { firstTrackId = std::move(id); }
    void SetHidePracticeNoticeOnTrack(std::string id) { hidePracticeNoticeOnTrack = std::move(id); }
    void SetPracticeTrackNotice(Panel* notice);
    // Width of a slide and the gap between slides, in reference units.
    void SetSlideWidth(float width) { slideWidth = width; }
    void SetSlidesSpacing(float spacing) { slidesSpacing = spacing; }
    void SetInitialTrack(std::optional<std::string> id) { initialTrack = std::move(id); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void SlideClicked(const std::string& trackId);
    void SetCenter(int pos, bool animated);
    [[nodiscard]] static int GetCenter(const std::optional<std::string>& trackId);
    void PracticeNoticeVisible(bool visible);
    void DraggedTo(engine::Vec2 point);

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;

    [[nodiscard]] int Center() const { return center; }
    [[nodiscard]] bool Moving() const { return animationTime < 1.0f; }
    [[nodiscard]] const std::vector<ITrackSlide*>& Slides() const { return slides; }
    [[nodiscard]] const std::optional<std::string>& InitialTrack() const { return initialTrack; }
    // The strip's horizontal position that centres slide pos.
    [[nodiscard]] float TargetX(int pos) const;
    [[nodiscard]] float StripX() const;

private:
    void ShowSlidesInView();

    SlidePrefab standardTrackSlidePrefab;
    SlidePrefab practiceTrackSlidePrefab;
    engine::Curve animationCurve = engine::Curve::EaseOut();
    std::string firstTrackId;
    std::string hidePracticeNoticeOnTrack;
    engine::Ref<Panel> practiceTrackNotice;
    engine::RectTransform* rectTransform = nullptr;
    std::vector<ITrackSlide*> slides;
    engine::Vec2 dragFrom{};
    int center = 0;
    float animationTime = 1.0f;
    float animationSpeed = AnimationSpeed;
    float originX = 0.0f;
    float targetX = 0.0f;
    int totalTracks = 0;
    float slideWidth = 640.0f;
    float slidesSpacing = 60.0f;
    std::optional<std::string> initialTrack;
    bool viewChecked = false;
};

// Catches swipes that start beside the slides and hands them to the carousel.
class CarouselDragArea : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    void SetCarousel(TracksCarousel* c);
    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;

private:
    engine::Ref<TracksCarousel> carousel;
};

}  // namespace game
