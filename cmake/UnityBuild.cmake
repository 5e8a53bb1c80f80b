# CI builds with CMAKE_UNITY_BUILD=ON (LANELOOP_UNITY=ON scripts/build ...): each
# target's sources are joined a few at a time, so a small machine parses the
# shared headers and instantiates the shared templates far fewer times.
# Everyday builds stay one file at a time (faster rebuilds of one file).
if(NOT CMAKE_UNITY_BUILD)
  return()
endif()

# Joined files are no longer the main file, so gcc mistakes a type that holds a
# file-local type for one declared in a header.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(laneloop_warnings INTERFACE -Wno-subobject-linkage)
endif()

# Files whose file-local names (constants, helpers, test doubles) clash with a
# neighbour's in the same target; they compile on their own. A new clash shows
# as a redefinition or an ambiguous name in a unity_*.cxx file: add it here.
set(_own_file
  app/Options.cpp
  bench/Allocations.cpp
  bench/raceend_bench.cpp
  bench/scene_bench.cpp
  bench/shell_bench.cpp
  engine/input/InputScript.cpp
  engine/locale/Localization.cpp
  engine/render/Backdrop.cpp
  engine/render/DrawCalls.cpp
  engine/render/Painter.cpp
  engine/render/TextureMasks.cpp
  engine/render/TrailRenderer.cpp
  engine/ui/UiQuery.cpp
  game/ads/AdsManager.cpp
  game/ads/HouseAdPresenter.cpp
  game/ads/SdkAdUnit.cpp
  game/core/Deployment.cpp
  game/core/Scene.cpp
  game/data/CarShape.cpp
  game/data/TrackLoader.cpp
  game/persistence/PreferencesManager.cpp
  game/privacy/PrivacyScreens.cpp
  game/privacy/SystemRegion.cpp
  game/progress/Catalogue.cpp
  game/progress/PictureFile.cpp
  game/progress/ResultsPopup.cpp
  game/race/display/LosePopup.cpp
  game/race/display/LosePopupView.cpp
  game/race/display/RaceDisplay.cpp
  game/services/RemoteConfig.cpp
  game/ui/ControlAnimations.cpp
  game/ui/PopupTemplates.cpp
  game/ui/ReviewPopup.cpp
  game/ui/menus/GetCoinsView.cpp
  game/ui/menus/UnlockCelebration.cpp
  tests/ads/HouseAdsTest.cpp
  tests/appservices/AnalyticsServiceTest.cpp
  tests/appservices/RemoteConfigServiceTest.cpp
  tests/cloud/CloudOfflineTest.cpp
  tests/data/CarLoaderTest.cpp
  tests/data/TrackLoaderTest.cpp
  tests/engine_audio/MusicStreamTest.cpp
  tests/engine_render/FrameColoursTest.cpp
  tests/engine_render/HeldCallsTest.cpp
  tests/engine_render/TriangleRasterizerTest.cpp
  tests/progress/PicturesTest.cpp
  tests/progress/RulesTest.cpp
  tests/race_cars/CarMotionTest.cpp
  tests/race_cars/RoadMeshTest.cpp
  tools/track/Canvas.cpp
  tools/track/Preview.cpp
  tools/track/Shot.cpp
  tools/track/main.cpp
)
list(TRANSFORM _own_file PREPEND "${CMAKE_SOURCE_DIR}/")

# Source properties belong to the folder that defines the target: set them in all.
function(laneloop_all_directories dir out)
  set(_all ${dir})
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subs)
    laneloop_all_directories(${_sub} _below)
    list(APPEND _all ${_below})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()
laneloop_all_directories(${CMAKE_SOURCE_DIR} _dirs)
set_source_files_properties(${_own_file} DIRECTORY ${_dirs}
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
