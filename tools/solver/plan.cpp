/*
 * Turns a plan into indented text, walking from visits to strokes to steps and writing one line
 * for each. FormatPlan picks one of two layouts by the plan's dressing flag, and the small helpers
 * write numbers and points in the same short form throughout. It changes nothing in the plan.
 */
#include "tools/solver/plan.h"

#include <cstdio>

namespace solver {

namespace {

// Rounds to two decimals and drops what adds nothing. The format always writes a decimal point for
// a finite number, so the stripping of zeros stops there: "100.00" becomes "100." and then "100",
// not "1".
std::string Num(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
  std::string s = buffer;
  // "2.50" -> "2.5", "3.00" -> "3", "-0.00" -> "0"
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Point(engine::Vector3 p) { return "(" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + ")"; }
std::string Point(engine::Vector2 p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

}  // namespace

std::string FormatPlan(const Plan& plan) {
  std::string out;
  // A dressing plan's visit opens no wardrobe, so it gets no "open" line and its strokes start at
  // the left margin.
  if (plan.dressing) {
    for (const PlanVisit& v : plan.visits)
      for (const PlanStroke& s : v.strokes) {
        // Baskets are stored from 0 and shown from 1: index 0 reads "basket 1".
        out += "stroke with basket " + s.kind + " (basket " + std::to_string(s.basket + 1) +
               "): press world " + Point(s.pressWorld) + " screen " + Point(s.pressScreen) + "\n";
        for (const PlanStep& step : s.steps)
          out += "  basket " + s.kind + " -> form " + std::to_string(step.wardrobe) + ": drag at world " +
                 Point(step.world) + " screen " + Point(step.screen) + "\n";
      }
    return out;
  }
  for (const PlanVisit& v : plan.visits) {
    out += "open wardrobe " + std::to_string(v.wardrobe) + ": tap world " + Point(v.tapWorld) + " screen " +
           Point(v.tapScreen) + "\n";
    for (const PlanStroke& s : v.strokes) {
      out += "  stroke with basket " + s.kind + " (basket " + std::to_string(s.basket + 1) +
             "): press world " + Point(s.pressWorld) + " screen " + Point(s.pressScreen) + "\n";
      for (const PlanStep& step : s.steps) {
        out += "    basket " + s.kind + " -> wardrobe " + std::to_string(step.wardrobe) + " cell (" +
               std::to_string(step.cell.x) + "," + std::to_string(step.cell.y) + "," +
               std::to_string(step.cell.z) + ") size " + std::to_string(step.size.x) + "x" +
               std::to_string(step.size.y) + "x" + std::to_string(step.size.z) + ": drag at world " +
               Point(step.world) + " screen " + Point(step.screen) + "\n";
      }
    }
  }
  return out;
}

}  // namespace solver
