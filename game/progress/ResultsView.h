#pragma once
// Builder of the results popup (what an editor would have saved): a
// track's best score and the cars it has been raced with, closed at first.
namespace engine {
class GameObject;
}

namespace game {

class ResultsPopup;

ResultsPopup& BuildResultsView(engine::GameObject& canvas);

}  // namespace game
