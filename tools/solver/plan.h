// A way to finish a level, as pointer input: which wardrobes to open (in
// order), which basket to pick, and where to press and drag over the open
// wardrobe so that every drag event places one item.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace solver {

// One placement: dragging over `world` (seen at `screen` with the camera on
// the visited wardrobe) puts one item into wardrobe `wardrobe`, taking the
// block of cells from `cell` (its lowest x, y, z) of `size` cells.
struct PlanStep {
  int wardrobe = 0;
  engine::Vector3Int cell;
  engine::Vector3Int size;
  engine::Vector3 world;
  engine::Vector2 screen;
};

// One press-drag-release with one basket selected. The press lands on the
// wardrobe away from the first step (the drag threshold), then the pointer
// moves to each step's point in turn.
struct PlanStroke {
  int basket = 0;    // index in the basket row, left to right
  std::string kind;  // the basket's kind name
  engine::Vector3 pressWorld;
  engine::Vector2 pressScreen;
  std::vector<PlanStep> steps;
};

// One wardrobe opened from the overview by a tap at `tapWorld` (seen at
// `tapScreen` from the overview pose), then filled stroke by stroke, with
// its related wardrobes.
struct PlanVisit {
  int wardrobe = 0;
  engine::Vector3 tapWorld;
  engine::Vector2 tapScreen;
  std::vector<PlanStroke> strokes;
};

// A dressing level's plan has one visit (wardrobe 0: the forms are always
// in view); each stroke presses on the wall beside the forms and drags
// across them, and its steps' `wardrobe` is the form's number (1-based).
struct Plan {
  std::string level;
  std::vector<PlanVisit> visits;
  bool dressing = false;

  int placements() const {
    int n = 0;
    for (const PlanVisit& v : visits)
      for (const PlanStroke& s : v.strokes) n += static_cast<int>(s.steps.size());
    return n;
  }
};

// The plan as text, one line per tap, stroke and placement:
//   open wardrobe 3: tap world (6, 1, 0) screen (540, 1210)
//     stroke with basket Towel: press world (...) screen (...)
//       basket Towel -> wardrobe 3 cell (0,0,1) size 2x1x1: drag at world (...) screen (...)
std::string FormatPlan(const Plan& plan);

}  // namespace solver
