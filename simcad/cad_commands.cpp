/*
 * Runs the simulated CAD's commands as coroutines over a CadSession. Each command awaits s.Prompt
 * for an answer, reads and changes s.drawing, s.variables and s.undo, and prints through
 * s.wording. FindCadCommand maps a typed command name to its coroutine and to whether its drawing
 * changes are recorded as an undo step. The prompt helpers GetPointOrKeyword, GetPoint, GetKeyword
 * and GetNumber turn raw answers into points, keywords or numbers, and ask again after input they
 * cannot use. New entities take the session's current layer and colour through NewEntity.
 */
#include "simcad/cad_commands.h"

#include <array>
#include <utility>

#include "dxf/names.h"
#include "geometry/number_text.h"
#include "simcad/cad_geometry.h"
#include "simcad/cad_wildcard.h"

namespace zole {

namespace {

// The second number is how many letters must be typed. "O" alone matches neither keyword, "ON"
// matches ON, and OFF needs all three letters.
constexpr Keyword kOnOff[] = {{"ON", 2}, {"OFF", 3}};
constexpr Keyword kLineOptions[] = {{"CLOSE", 1}, {"UNDO", 1}};
constexpr Keyword kPlineOptions[] = {{"ARC", 1},    {"CLOSE", 1}, {"HALFWIDTH", 1},
                                     {"LENGTH", 1}, {"UNDO", 1},  {"WIDTH", 1}};
constexpr Keyword kAreaOptions[] = {{"OBJECT", 1}, {"ADD", 1}, {"SUBTRACT", 1}};
// BEGIN needs two letters so that "B" means BACK: for "B", BEGIN is skipped as too short and BACK
// matches.
constexpr Keyword kUndoOptions[] = {{"BEGIN", 2}, {"END", 1}, {"MARK", 1}, {"BACK", 1}};

// Stamps new geometry with the session's current layer and colour; the handle is left for
// CadDrawing::Add to give.
CadEntity NewEntity(const CadSession& s, CadGeometry geometry) {
  CadEntity e;
  e.layer = s.CurrentLayer();
  e.color = s.CurrentColor();
  e.geometry = std::move(geometry);
  return e;
}

CadTask<> IdCommand(CadSession& s) {
  const std::optional<TAcadPoint> p = co_await GetPoint(s, std::string(s.wording.SpecifyPoint()));
  // Enter at the point prompt ends the command without a report.
  if (!p) co_return;
  s.Print(s.wording.PointReport(s.Format(static_cast<double>(p->x)),
                                s.Format(static_cast<double>(p->y)),
                                s.Format(static_cast<double>(p->z))));
}

CadTask<> SetvarCommand(CadSession& s) {
  std::string name;
  for (;;) {
    // Enter reuses the last variable set. An empty name (Enter with no last variable) ends the
    // command, and an unknown name is reported and asked again.
    const CadAnswer a =
        co_await s.Prompt(s.wording.VariableNamePrompt(s.lastVariable), PromptKind::Value);
    name = a.IsEnter() ? s.lastVariable : AsciiUpper(a.text);
    if (name.empty()) co_return;
    if (s.variables.Find(name) != nullptr) break;
    s.Print(std::string(s.wording.UnknownVariable()));
  }
  co_await SetVariableCommand(s, name);
}

CadTask<> LayerpmodeCommand(CadSession& s) {
  const std::string k =
      co_await GetKeyword(s, s.wording.LayerpmodePrompt(s.layerpMode), kOnOff, "");
  // Enter gives the empty fallback, which leaves the mode as it is.
  if (!k.empty()) s.layerpMode = k == "ON";
}

// A line segment, or the whole figure with the closing side.
CadTask<> LineCommand(CadSession& s) {
  const std::optional<TAcadPoint> first = co_await GetPoint(s, std::string(s.wording.LineFirst()));
  if (!first) co_return;
  // points always holds one more entry than lines, so the start of the next segment is
  // points.back().
  std::vector<TAcadPoint> points{*first};
  std::vector<EntityHandle> lines;
  for (;;) {
    const PointOrKeyword next = co_await GetPointOrKeyword(
        s, std::string(s.wording.LineNext(lines.size() >= 2)), kLineOptions);
    // Enter ends the command, and the segments drawn stay in the drawing.
    if (next.enter) co_return;
    // UNDO removes the last segment from the drawing together with its end point; with no segments
    // it does nothing and the prompt repeats.
    if (next.keyword == "UNDO") {
      if (!lines.empty()) {
        s.drawing.Remove(lines.back());
        lines.pop_back();
        points.pop_back();
      }
      continue;
    }
    const bool close = next.keyword == "CLOSE";
    // CLOSE before two segments exist is ignored. After that it draws back to the first point and
    // ends the command.
    if (close && lines.size() < 2) continue;
    const TAcadPoint to = close ? points.front() : *next.point;
    lines.push_back(s.drawing.Add(NewEntity(s, CadLine{points.back(), to})));
    points.push_back(to);
    if (close) co_return;
  }
}

// The polyline drawn so far stays when the command is cancelled, as in the CAD.
class PolylineInProgress {
 public:
  explicit PolylineInProgress(CadSession& s) : s_(s) {}
  // The destructor also runs when the coroutine is destroyed at a cancel, so the vertices gathered
  // so far are added then.
  ~PolylineInProgress() { Commit(false); }
  PolylineInProgress(const PolylineInProgress&) = delete;
  PolylineInProgress& operator=(const PolylineInProgress&) = delete;
  std::vector<TAcadPoint> points;
  // Adds the polyline once: done_ stops the destructor from adding it a second time, and fewer
  // than two points add nothing. The elevation comes from the first point's z, and every vertex is
  // flattened to z = 0 with a zero bulge, the form of a 2-D polyline.
  void Commit(bool closed) {
    if (done_ || points.size() < 2) return;
    done_ = true;
    CadPolyline p;
    p.elevation = static_cast<double>(points.front().z);
    for (TAcadPoint v : points) {
      v.z = 0;
      p.vertices.push_back(v);
      p.bulges.push_back(0);
    }
    p.closed = closed;
    s_.drawing.Add(NewEntity(s_, std::move(p)));
  }

 private:
  CadSession& s_;
  bool done_ = false;
};

CadTask<> PlineCommand(CadSession& s) {
  const std::optional<TAcadPoint> first = co_await GetPoint(s, std::string(s.wording.PlineStart()));
  if (!first) co_return;
  s.Print(std::string(s.wording.PlineWidth()));
  PolylineInProgress pline(s);
  pline.points.push_back(*first);
  for (;;) {
    const PointOrKeyword next = co_await GetPointOrKeyword(
        s, std::string(s.wording.PlineNext(pline.points.size() >= 3)), kPlineOptions);
    if (next.enter) break;
    // CLOSE needs at least three points. Otherwise it, like any keyword that carries no point,
    // changes nothing and the prompt repeats.
    if (next.keyword == "CLOSE" && pline.points.size() >= 3) {
      pline.Commit(true);
      co_return;
    }
    // UNDO never removes the starting point.
    if (next.keyword == "UNDO" && pline.points.size() > 1) pline.points.pop_back();
    if (next.point) pline.points.push_back(*next.point);
  }
  // Enter commits an open polyline; the destructor then finds it done.
  pline.Commit(false);
}

// Alternates between the ON/OFF option and a name list until Enter at the option prompt. Enter at
// the name prompt goes back to the options.
CadTask<> LayerCommand(CadSession& s) {
  for (;;) {
    const CadAnswer a = co_await s.Prompt(std::string(s.wording.LayerOptions()), PromptKind::Value);
    if (a.IsEnter()) co_return;
    const std::string_view option = MatchKeyword(a.text, kOnOff);
    if (option.empty()) {
      s.Print(std::string(s.wording.InvalidKeyword()));
      continue;
    }
    const bool on = option == "ON";
    const CadAnswer names = co_await s.Prompt(
        std::string(on ? s.wording.LayersOn() : s.wording.LayersOff()), PromptKind::Value);
    if (names.IsEnter()) continue;
    std::vector<std::string> matching;
    for (const CadLayer& layer : s.drawing.Layers()) {
      // MatchesNameList tests the typed list against each layer name. Every match is switched, and
      // no match at all is reported.
      if (MatchesNameList(names.text, layer.name)) matching.push_back(layer.name);
    }
    if (matching.empty()) s.Print(s.wording.NoMatchingLayer(names.text));
    for (const std::string& name : matching) s.drawing.SetLayerOn(name, on);
  }
}

CadTask<> AreaCommand(CadSession& s) {
  const std::string mode =
      co_await GetKeyword(s, std::string(s.wording.AreaFirst()), kAreaOptions, "OBJECT");
  // Enter gives OBJECT; only OBJECT goes on to selection.
  if (mode != "OBJECT") {
    s.Print(std::string(s.wording.InvalidKeyword()));
    co_return;
  }
  for (;;) {
    // Selection in single mode, so only the first handle is measured. An empty pick (Enter) ends
    // the command, and an entity with no measurable area asks again.
    const std::vector<EntityHandle> picked = co_await SelectObjects(s, true, false);
    if (picked.empty()) co_return;
    const CadEntity* entity = s.drawing.Find(picked.front());
    const std::optional<CadArea> area = entity ? MeasureArea(*entity) : std::nullopt;
    if (!area) {
      s.Print(std::string(s.wording.NoArea()));
      continue;
    }
    s.Print(s.wording.AreaAnswer(s.Format(area->area), s.Format(area->length), area->closed,
                                 area->circle));
    co_return;
  }
}

// An empty name means no step was left to undo.
void PrintUndone(CadSession& s, const std::optional<std::string>& name) {
  s.Print(name ? *name : std::string(s.wording.NothingToUndo()));
}

CadTask<> UndoCommand(CadSession& s) {
  for (;;) {
    const CadAnswer a = co_await s.Prompt(std::string(s.wording.UndoPrompt()), PromptKind::Value);
    // Keywords are tried first. Otherwise Enter counts as 1 and a typed integer as that many
    // single steps, stopping at the first step that finds nothing; a count below 1 or unreadable
    // text asks again.
    const std::string_view option = MatchKeyword(a.text, kUndoOptions);
    if (option == "BEGIN") {
      s.undo.Begin();
    } else if (option == "END") {
      s.undo.End();
    } else if (option == "MARK") {
      s.undo.Mark();
    } else if (option == "BACK") {
      // When BACK would undo everything, any answer other than YES ends the command with nothing
      // undone; Enter counts as YES.
      if (s.undo.BackUndoesEverything()) {
        const std::string ok =
            co_await GetKeyword(s, std::string(s.wording.UndoEverything()), kYesNo, "YES");
        if (ok != "YES") co_return;
      }
      for (const std::string& name : s.undo.Back(s.drawing)) s.Print(name);
    } else {
      const std::optional<long long> count = a.IsEnter() ? 1 : ParseInteger(a.text);
      if (!count || *count < 1) {
        s.Print(std::string(s.wording.InvalidKeyword()));
        continue;
      }
      for (long long i = 0; i < *count; ++i) {
        const std::optional<std::string> undone = s.undo.UndoOne(s.drawing);
        PrintUndone(s, undone);
        if (!undone) break;
      }
    }
    co_return;
  }
}

CadTask<> UCommand(CadSession& s) {
  // U undoes exactly one step with no prompt.
  PrintUndone(s, s.undo.UndoOne(s.drawing));
  co_return;
}

}  // namespace

// Looks the name up by exact comparison over the fixed table, so callers pass it already upper
// case and without prefixes.
std::optional<CadCommand> FindCadCommand(std::string_view name) {
  struct Entry {
    std::string_view name;
    CadCommand command;
  };
  // The bool is recordsUndo: true makes the command's changes to the drawing an undo step.
  static const std::array<Entry, 14> kCommands = {{
      {"ID", {IdCommand, false}},
      {"SETVAR", {SetvarCommand, false}},
      {"LAYERPMODE", {LayerpmodeCommand, false}},
      {"SELECT", {SelectCommand, false}},
      {"DXFOUT", {DxfOutCommand, false}},
      {"-INSERT", {InsertCommand, true}},
      {"EXPLODE", {ExplodeCommand, true}},
      {"-PURGE", {PurgeCommand, true}},
      {"UNDO", {UndoCommand, false}},
      {"U", {UCommand, false}},
      {"LINE", {LineCommand, true}},
      {"PLINE", {PlineCommand, true}},
      {"-LAYER", {LayerCommand, true}},
      {"AREA", {AreaCommand, false}},
  }};
  for (const Entry& e : kCommands) {
    if (e.name == name) return e.command;
  }
  return std::nullopt;
}

CadTask<> SetVariableCommand(CadSession& s, std::string name) {
  const CadVariable* v = s.variables.Find(name);
  if (v == nullptr) co_return;
  s.lastVariable = v->name;
  // Read-only variables are only reported.
  if (v->readOnly) {
    s.Print(s.wording.ReadOnlyAnswer(v->name, s.variables.Shown(*v, s.Decimals())));
    co_return;
  }
  for (;;) {
    // The variable is looked up again on each round, so the prompt shows its current value; text
    // variables are asked with a Text prompt.
    v = s.variables.Find(name);
    const CadAnswer a =
        co_await s.Prompt(s.wording.NewValuePrompt(v->name, s.variables.Shown(*v, s.Decimals())),
                          v->type == VariableType::Text ? PromptKind::Text : PromptKind::Value);
    if (a.IsEnter()) co_return;
    // CLAYER accepts only the name of a layer that already exists in the drawing.
    if (SameName(v->name, "CLAYER") && s.drawing.FindLayer(a.text) == nullptr) {
      s.Print(std::string(s.wording.InvalidValue()));
      continue;
    }
    // Done ends the command. Out-of-range and unreadable values are reported and the prompt
    // repeats.
    switch (s.variables.Set(name, a.text)) {
      case SetVariable::Done:
        co_return;
      case SetVariable::OutOfRange:
        s.Print(s.wording.OutOfRange(v->minimum, v->maximum));
        break;
      default:
        s.Print(std::string(v->type == VariableType::Text ? s.wording.InvalidValue()
                                                          : s.wording.NumberRequired()));
    }
  }
}

// A leading "_" is dropped and the text is upper-cased. The first keyword for which the text is a
// prefix at least abbreviation letters long wins: with kPlineOptions, "h" becomes "H" and matches
// HALFWIDTH, while "W" matches WIDTH. Every abbreviation shown is at least 1, so empty text
// matches nothing.
std::string_view MatchKeyword(std::string_view typed, Keywords keywords) {
  if (!typed.empty() && typed.front() == '_') typed.remove_prefix(1);
  const std::string upper = AsciiUpper(typed);
  for (const Keyword& k : keywords) {
    if (upper.size() >= k.abbreviation && upper.size() <= k.name.size() &&
        k.name.substr(0, upper.size()) == upper) {
      return k.name;
    }
  }
  return {};
}

// The answer is tried in order: a picked point, Enter, a keyword, then text the session reads as
// typed coordinates, so a keyword wins over a point. Both kinds of point are passed to PointGiven
// before they are returned. Anything else prints PointRequired and asks again.
CadTask<PointOrKeyword> GetPointOrKeyword(CadSession& s, std::string prompt, Keywords keywords) {
  for (;;) {
    const CadAnswer a = co_await s.Prompt(prompt, PromptKind::Point);
    PointOrKeyword result;
    if (a.kind == CadAnswer::Kind::Point) {
      s.PointGiven(a.point);
      result.point = a.point;
      co_return result;
    }
    if (a.IsEnter()) {
      result.enter = true;
      co_return result;
    }
    if (const std::string_view k = MatchKeyword(a.text, keywords); !k.empty()) {
      result.keyword = std::string(k);
      co_return result;
    }
    if (const std::optional<TAcadPoint> p = s.TypedPoint(a.text)) {
      s.PointGiven(*p);
      result.point = *p;
      co_return result;
    }
    s.Print(std::string(s.wording.PointRequired()));
  }
}

CadTask<std::optional<TAcadPoint>> GetPoint(CadSession& s, std::string prompt) {
  // With no keywords, text can only be read as coordinates. Enter leaves point empty, which
  // becomes the nullopt returned.
  const PointOrKeyword r = co_await GetPointOrKeyword(s, std::move(prompt), Keywords());
  co_return r.point;
}

CadTask<std::string> GetKeyword(CadSession& s, std::string prompt, Keywords keywords,
                                std::string fallback) {
  for (;;) {
    const CadAnswer a = co_await s.Prompt(prompt, PromptKind::Value);
    if (a.IsEnter()) co_return fallback;
    if (const std::string_view k = MatchKeyword(a.text, keywords); !k.empty()) {
      co_return std::string(k);
    }
    s.Print(std::string(s.wording.InvalidKeyword()));
  }
}

CadTask<double> GetNumber(CadSession& s, std::string prompt, double fallback) {
  for (;;) {
    const CadAnswer a = co_await s.Prompt(prompt, PromptKind::Value);
    if (a.IsEnter()) co_return fallback;
    // Enter returns fallback, and text that ParseNumber cannot read asks again.
    if (const std::optional<double> v = ParseNumber(a.text)) co_return *v;
    s.Print(std::string(s.wording.NumberRequired()));
  }
}

}  // namespace zole
