// The commands that move drawings in and out of the simulated CAD: DXFOUT, -INSERT (a file
// exploded with "*", or as a block) and -PURGE of block definitions.

#include <system_error>

#include "dxf/unicode.h"
#include "geometry/number_text.h"
#include "simcad/cad_commands.h"
#include "simcad/cad_dxf_io.h"
#include "simcad/cad_geometry.h"
#include "simcad/cad_wildcard.h"

namespace zole {

namespace {

// Keywords accepted at the DXFOUT accuracy prompt; once objects have been chosen, the second list
// is used instead, so OBJECTS no longer matches.
constexpr Keyword kAccuracyOptions[] = {{"OBJECTS", 1}, {"VERSION", 1}, {"BINARY", 1}};
constexpr Keyword kAccuracyOptionsAfterObjects[] = {{"VERSION", 1}, {"BINARY", 1}};
// Only "2000" is written; any other answer, including the default "2018", prints the not-available
// message and returns to the accuracy prompt.
constexpr Keyword kVersions[] = {{"R12", 3},  {"2000", 4}, {"2004", 4}, {"2007", 4},
                                 {"2010", 4}, {"2013", 4}, {"2018", 4}};
constexpr Keyword kInsertOptions[] = {{"SCALE", 1}, {"ROTATE", 1}};
constexpr Keyword kPurgeTypes[] = {{"BLOCKS", 1}, {"LAYERS", 2}, {"LTYPES", 2}, {"ALL", 1}};

// Serves both as the precision used when Enter ends the accuracy prompt and as the largest digit
// count accepted there.
constexpr int kDefaultPrecision = 16;

// The default extension is appended only when none was typed, so "plan" becomes "plan.dxf" while
// "plan.old" stays as typed.
std::filesystem::path PathOf(std::string_view typed, std::string_view defaultExtension) {
  std::filesystem::path path = Utf8ToPath(typed);
  if (!path.has_extension()) path += Utf8ToPath(defaultExtension);
  return path;
}

// A path separator, a drive colon or any extension marks a file, so "DOOR" is looked up as a block
// while "DOOR.dwg" or "parts/DOOR" is read from disk.
bool LooksLikeFile(std::string_view name) {
  return name.find_first_of("\\/:") != std::string_view::npos || Utf8ToPath(name).has_extension();
}

std::string Stem(const std::filesystem::path& path) { return PathToUtf8(path.stem()); }

// Makes the layers and blocks of an inserted file known to the drawing, keeping what exists.
void AdoptTables(CadDrawing& into, const CadDrawing& from) {
  // A layer name that already exists keeps its own settings; only names new to the drawing are
  // copied, with the incoming layer's properties.
  for (const CadLayer& layer : from.Layers()) {
    if (into.FindLayer(layer.name) == nullptr) into.EnsureLayer(layer.name) = layer;
  }
  // Likewise, an existing block definition wins over an incoming one of the same name.
  for (const CadBlock& block : from.Blocks()) {
    if (into.FindBlock(block.name) == nullptr) into.DefineBlock(block);
  }
}

// A scale factor; the CAD takes no zero.
CadTask<double> GetScale(CadSession& s, std::string prompt, double fallback) {
  // A zero answer prints the non-zero message and asks again with the same fallback; any other
  // number is returned.
  for (;;) {
    const double scale = co_await GetNumber(s, prompt, fallback);
    if (scale != 0) co_return scale;
    s.Print(std::string(s.wording.NonZero()));
  }
}

}  // namespace

CadTask<> DxfOutCommand(CadSession& s) {
  // With FILEDIA at 1, the dialog prompt is shown and nothing is written.
  if (s.variables.Integer("FILEDIA") == 1) {
    // The file dialog: only the user's Escape ends it.
    co_await s.Prompt("", PromptKind::Dialog);
    co_return;
  }
  // The default takes the drawing name's stem, so "house.dwg" offers "house.dxf".
  const std::string defaultName = Stem(Utf8ToPath(s.options.drawingName)) + ".dxf";
  const CadAnswer name =
      co_await s.Prompt(s.wording.FileNamePrompt(defaultName), PromptKind::FileName);
  const std::filesystem::path file = PathOf(name.IsEnter() ? defaultName : name.text, ".dxf");
  // The error_code overload keeps a failed check from throwing; it then counts as "does not exist"
  // and no replace question is asked.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    // The default "NO" means Enter here leaves the command without writing.
    const std::string replace =
        co_await GetKeyword(s, s.wording.ReplaceFilePrompt(PathToUtf8(file)), kYesNo, "NO");
    if (replace != "YES") co_return;
  }
  // The whole drawing is exported unless OBJECTS replaces this list with a selection.
  std::vector<EntityHandle> objects;
  for (const CadEntity& e : s.drawing.Entities()) objects.push_back(e.handle);
  bool objectsChosen = false;
  int precision = kDefaultPrecision;
  // Keywords loop back to the prompt; a digit count from 0 to 16 sets the precision and ends the
  // loop, and Enter ends it at 16.
  for (;;) {
    const CadAnswer a =
        co_await s.Prompt(s.wording.AccuracyPrompt(objectsChosen), PromptKind::Value);
    if (a.IsEnter()) break;
    const std::string_view k =
        MatchKeyword(a.text, objectsChosen ? Keywords(kAccuracyOptionsAfterObjects)
                                           : Keywords(kAccuracyOptions));
    if (k == "OBJECTS") {
      objects = co_await SelectObjects(s, false, true);
      objectsChosen = true;
    } else if (k == "VERSION") {
      const std::string version =
          co_await GetKeyword(s, std::string(s.wording.VersionPrompt()), kVersions, "2018");
      if (version != "2000") s.Print(std::string(s.wording.VersionNotAvailable()));
    } else if (k == "BINARY") {
      s.Print(std::string(s.wording.VersionNotAvailable()));
    } else if (const std::optional<long long> digits = ParseInteger(a.text);
               digits && *digits >= 0 && *digits <= kDefaultPrecision) {
      precision = static_cast<int>(*digits);
      break;
    } else {
      s.Print(std::string(s.wording.InvalidKeyword()));
    }
  }
  // The file is always written in the 2000 format, whatever was answered at VERSION.
  if (!WriteDxf2000File(file, s.drawing, objects, precision)) {
    s.Print(s.wording.CannotWrite(PathToUtf8(file)));
  }
}

CadTask<> InsertCommand(CadSession& s) {
  const CadAnswer answer =
      co_await s.Prompt(s.wording.BlockNamePrompt(s.lastBlock), PromptKind::FileName);
  // Enter reuses the last block; with no last block the name is empty and the command ends.
  std::string name = answer.IsEnter() ? s.lastBlock : answer.text;
  if (name.empty()) co_return;
  // A leading "*" asks for an exploded insert and is stripped before lookup, so "*door.dwg" reads
  // "door.dwg" exploded.
  const bool exploded = name.front() == '*';
  if (exploded) name.erase(0, 1);

  // A file brings its entities; without "*" they become a block named after the file, defined
  // as soon as the name is given (a cancelled placement leaves the definition behind).
  std::optional<CadDrawing> source;
  std::string blockName = name;
  // Stays default-constructed for files and takes the block's base point for an exploded block.
  TAcadPoint base;  // of the entities placed exploded
  if (LooksLikeFile(name)) {
    const std::filesystem::path file = PathOf(name, ".dwg");
    CadFileRead read = ReadCadFile(file);
    // A missing file and an unreadable one get different messages.
    if (read.missing) {
      s.Print(s.wording.FileNotFound(name));
      co_return;
    }
    if (!read.drawing) {
      s.Print(s.wording.InvalidDrawing(name));
      co_return;
    }
    source = std::move(read.drawing);
    // The block is named after the file's stem, so "parts/door.dwg" becomes block "door".
    blockName = Stem(file);
    if (!exploded) {
      AdoptTables(s.drawing, *source);
      s.drawing.DefineBlock({blockName, {}, source->Entities()});
    }
  } else if (s.drawing.FindBlock(name) == nullptr) {
    s.Print(s.wording.BlockNotFound(name));
    co_return;
  } else if (exploded) {
    const CadBlock* block = s.drawing.FindBlock(name);
    base = block->base;
    source = CadDrawing{};
    for (const CadEntity& e : block->entities) source->Add(e);
  }
  // For files this stores the stem, so a later Enter looks up the block rather than rereading the
  // file.
  s.lastBlock = blockName;

  std::optional<double> scale;
  std::optional<double> rotation;
  TAcadPoint position;
  // SCALE and ROTATE may be answered before the point and are then not asked again below; Enter
  // without a point prints the point-required message and asks again.
  for (;;) {
    const PointOrKeyword at = co_await GetPointOrKeyword(
        s, std::string(s.wording.InsertionPoint(exploded)), kInsertOptions);
    if (at.point) {
      position = *at.point;
      break;
    }
    if (at.keyword == "SCALE") scale = co_await GetScale(s, std::string(s.wording.ScaleXyz()), 1);
    if (at.keyword == "ROTATE") {
      rotation = co_await GetNumber(s, std::string(s.wording.Rotation()), 0);
    }
    if (at.enter) s.Print(std::string(s.wording.PointRequired()));
  }
  // An exploded insert asks one scale; a block insert asks X and then Y with X as the default, but
  // only X is used.
  if (!scale) {
    if (exploded) {
      scale = co_await GetScale(s, std::string(s.wording.ScaleXyz()), 1);
    } else {
      scale = co_await GetScale(s, std::string(s.wording.ScaleX()), 1);
      co_await GetScale(s, std::string(s.wording.ScaleY()), *scale);  // uniform here
    }
  }
  if (!rotation) rotation = co_await GetNumber(s, std::string(s.wording.Rotation()), 0);

  // Each entity is moved from the base point to the chosen position, scaled and rotated, and added
  // as an entity of its own.
  if (exploded) {
    AdoptTables(s.drawing, *source);
    const InsertTransform t{base, position, *scale, *rotation};
    for (const CadEntity& e : source->Entities()) s.drawing.Add(TransformEntity(e, t));
  } else {
    // The reference takes the current layer and color, and the one scale on all three axes.
    CadEntity insert;
    insert.layer = s.CurrentLayer();
    insert.color = s.CurrentColor();
    insert.geometry = CadInsert{blockName, position, {*scale, *scale, *scale}, *rotation};
    s.drawing.Add(std::move(insert));
  }
}

CadTask<> PurgeCommand(CadSession& s) {
  // Enter gives an empty type and ends silently; LAYERS, LTYPES and ALL match a keyword but are
  // not handled and get the invalid-keyword message.
  const std::string type =
      co_await GetKeyword(s, std::string(s.wording.PurgeType()), kPurgeTypes, "");
  if (type != "BLOCKS") {
    if (!type.empty()) s.Print(std::string(s.wording.InvalidKeyword()));
    co_return;
  }
  const CadAnswer names = co_await s.Prompt(std::string(s.wording.PurgeNames()), PromptKind::Value);
  // Enter stands for "*", every block name.
  const std::string list = names.IsEnter() ? "*" : names.text;
  const std::string verify =
      co_await GetKeyword(s, std::string(s.wording.PurgeVerify()), kYesNo, "YES");
  // Unreferenced matches are gathered first and removed afterwards, so the block list is not
  // changed while it is walked.
  std::vector<std::string> unused;
  for (const CadBlock& block : s.drawing.Blocks()) {
    if (MatchesNameList(list, block.name) && !s.drawing.IsBlockReferenced(block.name)) {
      unused.push_back(block.name);
    }
  }
  std::size_t purged = 0;
  for (const std::string& name : unused) {
    // With verification on, each block is asked about; the default "NO" keeps it.
    if (verify == "YES") {
      const std::string answer = co_await GetKeyword(s, s.wording.PurgeOne(name), kYesNo, "NO");
      if (answer != "YES") continue;
    }
    // Only removals that report success are counted.
    purged += s.drawing.RemoveBlock(name) ? 1 : 0;
  }
  s.Print(s.wording.Purged(purged));
}

}  // namespace zole
