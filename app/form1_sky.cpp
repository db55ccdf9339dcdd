// Page 天空１: the sky map of one picked measuring point (type A: Button8, type B: Button11),
// measured by the triangle method or, in the AREA mode, by the CAD's AREA of the outline. The
// drawing path here serves the list of page 天空２ too (the selected row's map and the batch).

#include <QTableWidget>

#include "app/form1.h"
#include "dxf/reader.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "host/prompt_text.h"
#include "sky/break_lines.h"
#include "sky/sky_point.h"
#include "sky/sky_point_inputs.h"
#include "sky/sky_texts.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr int kAreaAnswerMs = 100;
constexpr int kAreaTimeoutS = 10;  // a CAD slower than the pause above, to finish its AREA
const QString kNoAreaMessage = QStringLiteral("AutoCAD / LT が面積を返さなかったため，天空率を挿入できませんでした．");
constexpr int kBatchDecimals = 12;  // the batch's typed position and angle
const QString kNoBuildingData = QStringLiteral("建物データがありません．");
const QString kOnOrInsideMessage = QStringLiteral("測定点が建物の壁上または内部にあるため，天空率を計算できません．");

// The area text of the CAD's answer to "aREa O LAST " in its history; empty when it gave none.
// The Japanese CAD says "面積 = …" (older ones "領域 = …"), the English one "Area = …".
std::string AreaAnswer(const std::string& history) {
  // Only the text after the last "aREa" counts, so an earlier answer in the history is not read
  // again. The first label found wins, and the text from it up to the next comma is returned.
  const std::string answer = TextAfterLast("aREa", history);
  for (const char* label : {"面積 =", "領域 =", "Area ="}) {
    if (answer.find(label) != std::string::npos) return ExtractBetween(label, ",", answer);
  }
  return {};
}

}  // namespace

void TForm1::ConnectSky() {
  connect(ui->Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
  connect(ui->Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
}

// typ 0 draws type A (Edit15, Edit16 and the other A boxes), typ 1 type B.
void TForm1::Button8Click() { SkyPointCommand(0); }
void TForm1::Button11Click() { SkyPointCommand(1); }

void TForm1::SkyPointCommand(int typ) {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  const bool typeB = typ == 1;
  QLineEdit& numberBox = typeB ? *ui->Edit14 : *ui->Edit16;
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildingData);
  NumberBoxes read;
  SkyPointParams p = ReadSkyPointParams(typ, read);
  if (read.failed()) return ShowMessage(read.message());
  std::string name = numberBox.text().toStdString();
  if (!ActivateHostOrSay()) return;

  // Messages are collected while the window is away in the CAD and shown only after AwayInCad has
  // ended.
  std::vector<WindowMessage> said;
  {
    AwayInCad away(*this, QStringLiteral("CAD で測定点を指示（Esc：取り消し）"));
    const PickResult pick = link_.PickPoint();
    said = PickMessages(pick);
    if (pick.status == PromptResult::Finished) {
      p.map.point = pick.point;
      // The picked height is dropped; the plane height in p decides the measuring height.
      p.map.point.z = 0;
      // A mark found at the picked point replaces the typed number, both in the box and in the
      // drawing.
      if (const auto found = MarkNameAt(pick.point)) {
        numberBox.setText(QString::fromStdString(*found));
        name = *found;
      }
      DrawSkyPoint(p, name, std::nullopt, said);
      TUpDown& counter = typeB ? *ui->UpDown6 : *ui->UpDown2;
      // The counter of the chosen type steps on after every finished pick, whatever the drawing
      // returned.
      counter.setPosition(counter.position() + 1);
    }
  }
  for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
}

SkyPointParams TForm1::ReadSkyPointParams(int typ, NumberBoxes& read) {
  const bool typeB = typ == 1;
  SkyPointInputs in;
  in.type = typ;
  in.planeMetres = read(*ui->Edit17, "測定面高さ");
  in.scale = read(*ui->Edit19, "図面の尺度");
  in.north = read(*ui->Edit12, "真北");
  in.map.radius = read(typeB ? *ui->Edit21 : *ui->Edit15, typeB ? "B 半径" : "A 半径");
  in.map.textSize = (typeB ? ui->Edit22 : ui->Edit20)->text().toStdString();
  in.map.ticks = (typeB ? ui->Edit24 : ui->Edit13)->text().toStdString();
  in.map.hatch = read(typeB ? *ui->Edit25 : *ui->Edit18, typeB ? "B ﾊｯﾁ" : "A ﾊｯﾁ");
  in.map.triangleTable = (typeB ? ui->CheckBox6 : ui->CheckBox3)->isChecked();
  in.map.positionTable = (typeB ? ui->CheckBox7 : ui->CheckBox5)->isChecked();
  // The text-size box of the chosen type is read only so that a box that is no number fails the
  // read; its text is kept at in.map.textSize.
  read(typeB ? *ui->Edit22 : *ui->Edit20, typeB ? "B 文字" : "A 文字");
  // The A radius and the B text size are read for either type, so a bad box of the other type also
  // refuses.
  in.radiusA = read(*ui->Edit15, "A 半径");
  in.textSizeB = read(*ui->Edit22, "B 文字");
  in.layers = {ui->Edit33->text().toStdString(), ui->Edit34->text().toStdString(), ui->Edit35->text().toStdString(),
               ui->Edit36->text().toStdString(), ui->Edit37->text().toStdString()};
  const int mode = ui->RadioGroup2->itemIndex();
  // A mode outside 0..2 falls back to mode 0.
  in.mode = static_cast<SkyAreaMode>(mode >= 0 && mode <= 2 ? mode : 0);
  // The point is left empty here; each caller sets p.map.point before drawing.
  return FormSkyPoint(in, TAcadPoint{});
}

// Returns false when the run is stopped or an insertion or the centre query fails. The batch in
// Button18Click stops on false and goes on with the next row on true.
bool TForm1::DrawSkyPoint(SkyPointParams p, const std::string& name, std::optional<SkyBatchPlace> at,
                          std::vector<WindowMessage>& said) {
  const bool batch = at.has_value();
  const SkyMapParams& map = p.map;
  // The batch draws no tables, so its maps carry no position marks either.
  if (batch) p.matchPositions = false;
  return [&] {
    WindowRunContext ctx = RunContextFor({ui->Button10, ui->Button7});
    const SkyPointResult r = zole::MeasureSkyPoint(p, ws.AryBuild, ws, ctx);
    if (r.stopped) return false;
    // No map of a point with no sky of its own: the batch goes on with the next row.
    if (r.refusal() == SkyRefusal::OnOrInside) {
      said.push_back({kOnOrInsideMessage, {}});
      return batch;
    }
    // The batch turns each map by the angle it was given. A single map turns by SkyInsertAngle of
    // the north box and CheckBox10.
    const double turnDegrees = batch ? at->degrees : SkyInsertAngle(map.north, ui->CheckBox10->isChecked());
    if (batch) {
      // The batch types the position and the rotation itself, with 12 decimals and a scale of 1.0,
      // so no pick is needed.
      const Placement place{FormatFixed(static_cast<double>(at->point.x), kBatchDecimals) + "," +
                                FormatFixed(static_cast<double>(at->point.y), kBatchDecimals),
                            '\r', "1.0", FormatFixed(turnDegrees, kBatchDecimals), '\r'};
      if (InsertDrawingExploded(DrawSkyMap(map, r.projection), "_-INSERT", place) != PromptResult::Finished) {
        return false;
      }
      IDPOINT2 = at->point;
    } else {
      // A single map is placed by the user. Its centre is then read back from LASTPOINT and stored
      // in IDPOINT2.
      const PromptResult placed =
          InsertDrawingPlaced(DrawSkyMap(map, r.projection), "-INSert", {}, FormatFixed(turnDegrees, 12));
      if (placed != PromptResult::Finished) return false;
      TAcadPoint centre;
      if (!ParsePoint(link_.QueryVariable("LASTPOINT"), centre)) return false;
      IDPOINT2 = centre;
    }
    // With fewer than three projected pieces only the map is drawn; there is no overlay and no
    // result.
    if (r.projection.pieces.size() < 3) return true;
    if (r.failed()) {
      said.push_back({QString::fromUtf8(kSkyFailedMessage), {}});
      return true;
    }
    const SkyTextParams text =
        SkyTextParamsOf(map, {ui->Edit3->text().toStdString(), ui->Edit5->text().toStdString(),
                              ui->Edit23->text().toStdString(), map.plane / kMetre, name});
    OverlayParams op = OverlayParamsOf(p, turnDegrees);
    // Triangles are never drawn in the batch.
    op.drawTriangles = op.drawTriangles && !batch;
    ResultDrawing overlay = DrawOverlay(r.outline, r.triangles, op, ExportLines);
    const std::string x = FormatGeneral(static_cast<double>(IDPOINT2.x));
    const std::string y = FormatGeneral(static_cast<double>(IDPOINT2.y));
    // In the AREA mode the overlay is inserted first. The CAD then measures its last object, and
    // the leading Ctrl+C ends any command still running.
    if (p.mode == SkyAreaMode::Area) {
      overlay.End();
      InsertDrawingExploded(overlay, "-iNSERt", AtPoint(x, y));
      link_.SendCommand("\x03" "aREa O LAST ");
      clock_.Sleep(kAreaAnswerMs);
      std::string area = AreaAnswer(link_.ReadCommandHistory());
      // When nothing could be read after the short pause, the code waits up to kAreaTimeoutS
      // seconds, polling every kPollMs, for the AREA command to finish, then reads the history
      // once more.
      if (area.empty() && link_.WaitForPrompt("aREa", kPollMs, kAreaTimeoutS) == PromptResult::Finished) {
        area = AreaAnswer(link_.ReadCommandHistory());
      }
      if (area.empty()) {
        said.push_back({kNoAreaMessage, {}});
        return true;
      }
      // An answer that is no number is reported by its text, and the map stays without a result.
      const auto measured = ParseNumber(area);
      if (!measured) {
        said.push_back({QString::fromStdString(NotANumberMessage(area)), {}});
        return true;
      }
      const AreaMeasure m = MeasureByArea(*measured, map.scale, map.type.radius);
      ResultDrawing block = ResultDrawing::WithExportLtypes(ExportLines);
      AppendResultBlock(block, text, m.circleArea, m.projected, m.skyFactor);
      block.End();
      InsertDrawingExploded(block, "-InSeRT", AtPoint(x, y));
      return true;
    }
    // In the triangle mode the result block goes into the overlay, so both are inserted together.
    if (r.triangles.measured()) {
      AppendResultBlock(overlay, text, r.triangles.circle3, r.triangles.projected, r.triangles.skyFactor);
      overlay.End();
      InsertDrawingExploded(overlay, "-InSERt", AtPointEndedByBlank(x, y));
    }
    // The batch stops after the map and its result; the tables are left to single maps.
    if (batch) return true;
    const std::vector<TTateiti> numbered = NumberedRows(r.triangles.rows);
    if (r.triangles.measured()) {
      bool positions = map.type.positionTable;
      if (map.type.triangleTable) {
        const PromptResult table = InsertDrawingPlaced(DrawTriangleTable(text, r.triangles, ExportLines), "-iNSERt");
        // Only a failed triangle table suppresses the position table; any other outcome still lets
        // it be drawn.
        positions = positions && table != PromptResult::Failed;
      }
      if (positions && !numbered.empty()) InsertDrawingPlaced(DrawTateiti(text, numbered, ExportLines), "-INserT");
    } else if (map.type.positionTable && !numbered.empty()) {
      InsertDrawingPlaced(DrawTateiti(text, numbered, ExportLines), "-INserT");
    }
    return true;
  }();
}


void TForm1::InsertBreakLine() {
  if (const auto lines = DrawBreakLines(ws.AryLine2, ui->Edit33->text().toStdString(), ExportLines)) {
    InsertDrawingExploded(*lines, "-InsERT", AtOrigin());
  }
  // The break lines are cleared whether or not a drawing was made.
  ws.AryLine2.clear();
}

}  // namespace zole
