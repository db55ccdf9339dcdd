// Page 等時間: the compliance check of the shadow regulation (Button26) on the acquired
// buildings and a site outline selected in the CAD, with the limits of Edit50 (beyond 5 m) and
// Edit51 (beyond 10 m); the verdict is said and the drawing inserted at the origin.

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

#include "app/form1.h"
#include "dxf/block_references.h"
#include "dxf/reader.h"
#include "dxf/segments.h"
#include "evaluation/compliance.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"
#include "geometry/units.h"
#include "host/selection_export.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr int kDefaultEvaluation = 1;  // "30秒", RadioGroup5's item when none is chosen
const QString kNoBuildings = QStringLiteral("基準データが作成されていません．");

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The study's inputs as the equal-time diagram reads them (pages 時刻 and 等時間).
ComplianceParams ReadComplianceParams(NumberBoxes& read, const Ui::TForm1& ui) {
  ComplianceParams p;
  p.where.site = ReadSite(read, ui);
  const int season = ui.RadioGroup1->itemIndex();
  p.where.season = season >= 0 && season <= 2 ? static_cast<Season>(season) : Season::Winter;
  p.where.fromHour = read(*ui.Edit2, "開始時刻");
  p.where.toHour = read(*ui.Edit7, "終了時刻");
  p.where.planeHeight = read(*ui.Edit4, "測定面の高さ") * kMetre;
  p.limits = {read(*ui.Edit50, "5 m の規制時間"), read(*ui.Edit51, "10 m の規制時間")};
  const int evaluation = ui.RadioGroup5->itemIndex();
  p.evaluation = static_cast<EvaluationStep>(evaluation >= 0 && evaluation <= 2 ? evaluation : kDefaultEvaluation);
  p.smooth = ui.CheckBox8->isChecked();
  p.smoothing = ui.UpDown5->position();
  p.textHeight = ui.Edit38->text().toStdString();
  p.layer = ui.Edit28->text().toStdString();
  return p;
}

// What the margin of a line is called: what is left below the limit, or by how much the worst
// point reaches it or goes past it (a point fails at the limit itself).
std::string Margin(const LineCheck& l) {
  const double margin = l.margin();
  return (margin > 0 ? "余裕 " : "超過 ") + FormatTimeSeconds(std::fabs(margin));
}

// The width a line of a message box keeps unwrapped even on a screen 800 pixels wide (the box
// wraps past half the screen, less its margins), in pixels.
constexpr int kUnwrappedWidth = 330;

// `text` in lines that fit `width`, broken at spaces only, and never between a number and its
// unit or inside a pair of coordinates (a box left to itself wrapped "規制時間 3 / 時間以上").
QString Wrapped(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList words;
  for (const QString& word : text.split(QLatin1Char(' '))) {
    const bool glued = !words.isEmpty() && (word.startsWith(QStringLiteral("時間")) || word == QStringLiteral("m") ||
                                            word.startsWith(QStringLiteral("セル")) || words.back().endsWith(QLatin1Char(',')));
    if (glued) {
      words.back() += QLatin1Char(' ') + word;
    } else {
      words << word;
    }
  }
  QStringList lines;
  for (const QString& word : words) {
    if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) <= width) {
      lines.back() += QLatin1Char(' ') + word;
    } else {
      lines << word;
    }
  }
  return lines.join(QLatin1Char('\n'));
}

// The verdict (its word alone on the first line, the reason under it) and the worst figures of
// each line and of the mesh beyond it, one short line each, so that no line of the box wraps.
QString VerdictMessage(const ComplianceResult& r, const QFontMetrics& metrics) {
  const QString verdict = Q(r.Verdict());
  const QString colon = QStringLiteral("：");
  const qsizetype cut = verdict.indexOf(colon);
  QString text = cut < 0 ? Wrapped(verdict, metrics, kUnwrappedWidth)
                         : verdict.left(cut) + QLatin1Char('\n') +
                               Wrapped(verdict.mid(cut + colon.size()), metrics, kUnwrappedWidth);
  std::string figures = "\n";
  for (const LineCheck& l : r.lines) {
    figures += "\n" + FormatGeneral(l.distance / kMetre) + " m ライン：最大 " + FormatTimeSeconds(l.worst.hours) +
               "，規制 " + FormatGeneral(l.limit) + " 時間，" + Margin(l);
  }
  for (const RegionCheck& g : r.region) {
    figures += "\n" + FormatGeneral(g.distance / kMetre) + " m の外側：";
    figures += g.worst ? "規制時間以上 " + std::to_string(g.cells) + " セル，最大 " + FormatTimeSeconds(g.worst->hours)
                       : std::string("規制時間以上のセルなし");
  }
  return text + Q(figures);
}

}  // namespace

void TForm1::ConnectCheck() { connect(ui->Button26, &QPushButton::clicked, this, &TForm1::Button26Click); }

void TForm1::Button26Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildings);
  NumberBoxes read;
  const ComplianceParams p = ReadComplianceParams(read, *ui);
  if (read.failed()) return ShowMessage(read.message());
  if (const Outcome o = CheckComplianceParams(p); o.refused()) return ShowMessage(Q(o.message));
  if (!ActivateHostOrSay()) return;
  const ScopedDisable busy({ui->Button2, ui->Button3, ui->Button17, ui->Button4, ui->Button5, ui->Button6,
                            ui->Button8, ui->Button9, ui->Button11, ui->Button26});
  SelectionExport exported;
  {
    AwayInCad away(*this, QStringLiteral("CAD で敷地境界線を選択（Enter：確定，Esc：取り消し）"));
    exported = ExportSelection(link_, places_.Exchange(), kExportWaitMs);
  }
  for (const WindowMessage& m : ExportMessages(exported)) ShowMessage(m.text, m.caption);
  if (exported.count < 1) return;
  ExpandBlockReferences(exported.drawing);  // a site drawn as a block counts as the CAD shows it
  const std::vector<TLineEnt> site = ConvertToLines(exported.drawing, kChordsPerTurn, false);
  ComplianceResult result;
  {
    LabelledRunContext ctx(*this, *ui->Label2, {ui->Button7});
    result = CheckCompliance(p, site, ws, mesh_, ctx);
  }
  if (result.outcome.stopped()) return;
  if (result.outcome.refused()) return ShowMessage(Q(result.outcome.message));
  InsertDrawingExploded(ComplianceDrawing(result, p, ExportLines), "-INsERT", AtOrigin());
  ShowMessage(VerdictMessage(result, QFontMetrics(font())));
}

}  // namespace zole
